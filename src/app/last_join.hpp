#pragma once
// The address last joined, offered again by the online menu. It lives in a small file of
// nivolt's own, "nivolt-last-join.txt" in the per-user data folder beside nivolt.toml (which
// nivolt never rewrites). Read leniently: a missing, unreadable or odd file is no address.

#include <filesystem>
#include <optional>
#include <string>

namespace nivolt {

inline constexpr char last_join_file_name[] = "nivolt-last-join.txt";

// The address in the file, or empty. With `verbose`, a file that is there but not usable is noted.
std::string read_last_join(const std::optional<std::filesystem::path>& folder, bool verbose);

// Keeps the address (HOST or HOST:PORT, as typed). A failure is only noted with `verbose`.
void write_last_join(const std::optional<std::filesystem::path>& folder, const std::string& address, bool verbose);

}  // namespace nivolt
