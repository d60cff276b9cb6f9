#pragma once
// The few file calls whose form differs between systems. Paths go to the system in
// its own encoding (UTF-16 on Windows); files are opened binary (no line-end
// translation) and are not inherited by child processes.

#include <filesystem>

namespace nivolt {

// A descriptor for read/write/close, or -1 with errno set. `flags` are the O_* flags.
int open_native(const std::filesystem::path& path, int flags, int mode = 0644);

// Puts what was written to the descriptor on the disk; 0, or -1 with errno set.
int sync_native(int fd);

// Moves `from` onto `to`, replacing a file that is there; 0 or an errno value.
int rename_native(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace nivolt
