/*
 * Keeps the last joined address in a one-line file so that it can be offered again. Reading and
 * writing apply the same test, so an address that fails it is neither stored nor returned. Trouble
 * here is soft: a read gives an empty string, and a failed write is at most mentioned in a verbose
 * run, with no error passed to the caller.
 */
#include "app/last_join.hpp"

#include <cstdio>

#include "app/console.hpp"
#include "frontend/online_menu.hpp"
#include "net/transport.hpp"
#include "util/files.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

// Far more than an address needs; a bigger file is not read.
constexpr std::size_t most_bytes = 512;

bool usable(const std::string& address) {
  if (address.empty() || address.size() > max_address_length) return false;
  for (const char c : address) {
    if (!address_character(c)) return false;
  }
  return net::parse_join_target(address).has_value();
}

}  // namespace

std::string read_last_join(const std::optional<std::filesystem::path>& folder, bool verbose) {
  if (!folder) return {};
  const std::filesystem::path path = *folder / last_join_file_name;
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // No file is the normal case before a first join, so this returns without a note.
  if (error) return {};
  std::string address;
  if (auto bytes = size <= most_bytes ? read_file(path) : std::unexpected(std::string()); bytes) {
    address.assign(bytes->begin(), bytes->end());
    // Keeps the first line only, dropping the newline that write_last_join adds.
    address = address.substr(0, address.find_first_of("\r\n"));
  }
  if (usable(address)) return address;
  if (verbose) print_text(stdout, "nivolt: {} holds no address to offer; ignored\n", path_text(path));
  return {};
}

void write_last_join(const std::optional<std::filesystem::path>& folder, const std::string& address, bool verbose) {
  if (!folder || !usable(address)) return;
  auto made = create_folders(*folder);
  auto written = made ? write_file(*folder / last_join_file_name, address + "\n") : made;
  if (!written && verbose) print_text(stdout, "nivolt: the last address joined was not kept: {}\n", written.error());
}

}  // namespace nivolt
