/*
 * Checks a source folder against the release table, then copies it into the data directory, in two
 * passes. check_source finds, reads and compares the file for each table row and returns the paths
 * it found; install_originals reads those paths again, writes the files and ends with the JSON
 * manifest. The first failure stops the work and comes back as message text. The manifest has to
 * stay last, because its presence marks an installed copy.
 */
#include "originals/installer.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "originals/find_release_file.hpp"
#include "originals/write_unless_identical.hpp"
#include "util/files.hpp"
#include "util/native_file.hpp"
#include "util/sha256.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

std::string not_a_folder_message(const std::filesystem::path& source) {
  return fmt::format(
      "{} is not a folder.\nPass the folder that holds your own copy of the game: {} --install /path/to/brimfrost",
      path_text(source), program_name);
}

std::string not_found_message(const std::filesystem::path& source, const ReleaseFile& file) {
  return fmt::format(
      "{} not found in {}.\nThis is the folder holding your own copy of Brimfrost -- it must contain {} and DEMO.DAT.",
      file.name, path_text(source), file.name);
}

std::string unsupported_message(const ReleaseFile& file, const std::filesystem::path& found, ByteView bytes) {
  return fmt::format(
      "this build supports Brimfrost, 256-colour CGA release ({} {} bytes, sha256 {}), and nothing else.\n"
      "{} is {} bytes, sha256 {}.\n"
      "Point --install at the folder with the 1988 release (files dated 1987-1988).",
      file.name, file.size, file.sha256, path_text(found), bytes.size(), sha256_hex(bytes));
}

bool matches(const ReleaseFile& file, ByteView bytes) {
  // An unpinned row has no digest to compare with, so whatever bytes were read are accepted.
  if (!is_pinned(file)) return true;
  // Size is compared first, so a file of the wrong length is turned down here without being
  // hashed.
  return bytes.size() == file.size && sha256_hex(bytes) == file.sha256;
}

// Every file is found, readable and the release's own; gives their found paths.
std::expected<std::vector<std::filesystem::path>, std::string> check_source(const std::filesystem::path& source,
                                                                            const ReleaseTable& table) {
  // These keep the spelling found on disk, which may be upper case, so the copying pass can open
  // the same paths.
  std::vector<std::filesystem::path> found_paths;
  for (const ReleaseFile& file : table) {
    auto found = find_release_file(source, file.name);
    if (!found) return std::unexpected(not_found_message(source, file));
    const auto bytes = read_file(*found);
    if (!bytes) return std::unexpected(bytes.error());
    if (!matches(file, *bytes)) return std::unexpected(unsupported_message(file, *found, *bytes));
    found_paths.push_back(std::move(*found));
  }
  return found_paths;
}

std::string json_string(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // The backslash goes in front of the character it escapes: C:\games is written as C:\\games.
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace

std::string manifest_text(std::span<const InstalledFile> files, const std::filesystem::path& source) {
  std::vector<std::string> names;
  for (const InstalledFile& file : files) names.push_back(json_string(path_text(file.path.filename())));
  // Doubled braces are fmt's way of writing literal ones. The names are already quoted, so joining
  // them with commas gives a JSON array.
  return fmt::format("{{\n  \"version\": 2,\n  \"originals\": [{}],\n  \"source\": {}\n}}\n", fmt::join(names, ", "),
                     json_string(path_text(source)));
}

std::expected<InstalledRecord, std::string> install_originals(const std::filesystem::path& source,
                                                              const std::filesystem::path& data_dir,
                                                              const ReleaseTable& table) {
  if (!is_folder_at(source)) return std::unexpected(not_a_folder_message(source));
  const auto found_paths = check_source(source, table);
  if (!found_paths) return std::unexpected(found_paths.error());
  // Created only after the whole table has passed, so a refused source leaves no new folder
  // behind.
  if (auto made = create_folders(data_dir); !made) return std::unexpected(made.error());

  InstalledRecord record{data_dir, {}};
  // Index i pairs a found path with its row, which relies on check_source adding one path per row
  // in table order.
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto bytes = read_file((*found_paths)[i]);
    if (!bytes) return std::unexpected(bytes.error());
    // Uses the listed name, not the found one: a source VANTOR.EXE is stored as vantor.exe.
    const auto target = data_dir / table[i].name;
    if (auto written = write_unless_identical(target, *bytes); !written) return std::unexpected(written.error());
    record.files.push_back(InstalledFile{table[i].name, target, bytes->size()});
  }
  const std::string manifest = manifest_text(record.files, source);
  // The view borrows the string's buffer, so manifest must outlive the write below.
  const ByteView manifest_bytes(reinterpret_cast<const std::uint8_t*>(manifest.data()), manifest.size());
  if (auto written = write_unless_identical(data_dir / manifest_name, manifest_bytes); !written) {
    return std::unexpected(written.error());
  }
  return record;
}

}  // namespace nivolt
