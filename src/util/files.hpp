#pragma once
// Whole-file reads and writes. Failures carry "{path}: {error}", the error being
// the operating system's own description.
//
// Every file written here appears whole or not at all: the bytes go to a temporary file
// beside the target, which is renamed over the target only once everything is written.
// A write that fails part-way (a full disk, a file-size limit) removes the temporary and
// leaves any earlier file under the name untouched. Targets that exist but are not regular
// files (a terminal, /dev/null, a pipe, NUL and CON on Windows) are written in place, since they
// cannot be renamed over. A Windows file marked read-only is not replaced: "{path}: Permission denied".

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>

#include "util/bytes.hpp"

namespace nivolt {

std::expected<Bytes, std::string> read_file(const std::filesystem::path& path);

// Writes the file whole, replacing any existing file.
std::expected<void, std::string> write_file(const std::filesystem::path& path, ByteView bytes);
std::expected<void, std::string> write_file(const std::filesystem::path& path, std::string_view text);

// The same, with the bytes forced to the disk before the rename, so that even a power cut
// leaves the old file or the new one.
std::expected<void, std::string> write_file_durably(const std::filesystem::path& path, ByteView bytes);

// A file written piece by piece as a run goes, which takes its name only when committed.
// Destroying it uncommitted removes the temporary.
struct OutputFile {
  std::filesystem::path target;       // the name given, which messages use
  std::filesystem::path destination;  // the file the rename replaces (a link's target for a link)
  std::filesystem::path temporary;    // where the bytes go meanwhile; empty when written in place
  int fd = -1;
  int error = 0;  // the first failure's errno; later writes are skipped

  OutputFile() = default;
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();
};

// Creates the temporary beside `path` (or opens a non-regular target for writing).
std::expected<OutputFile, std::string> open_output_file(const std::filesystem::path& path);

// Appends the bytes; false once any write has failed.
bool write_output_file(OutputFile& file, ByteView bytes);
bool write_output_file(OutputFile& file, std::string_view text);

// Closes the file and renames it into place. When a write, the close or the rename failed,
// the temporary is removed instead and the first failure is the error. Does nothing once
// the file is closed.
std::expected<void, std::string> commit_output_file(OutputFile& file, bool durable = false);

// Closes the file and removes the temporary without committing.
void discard_output_file(OutputFile& file);

// Whether a file could be written at `path` now: a temporary is made beside it and removed
// again, and an existing file is left alone.
std::expected<void, std::string> check_writable(const std::filesystem::path& path);

// Creates the folder and any missing parents; an existing folder is fine.
std::expected<void, std::string> create_folders(const std::filesystem::path& folder);

// A folder that a long series of files goes into, one after another (a picture for every tick).
// It is listed once when opened: a name that was not in it then is written without first looking at
// what lies under it, which spares a system call per file. A name that was there, or any name when
// the folder could not be listed, is written as write_file writes it.
struct SeriesFolder {
  std::filesystem::path path;
  std::unordered_set<std::string> present;  // the names listed, ASCII letters in lower case
  bool listed = false;
};

// Creates the folder when it is missing (errors as create_folders) and lists it.
std::expected<SeriesFolder, std::string> open_series_folder(const std::filesystem::path& folder);

// Writes the file whole under the name in the folder, replacing any existing file; errors as write_file.
std::expected<void, std::string> write_series_file(const SeriesFolder& series, std::string_view name, ByteView bytes);

// "{path}: {error}" for the errno value, in the system's words.
std::string path_error(const std::filesystem::path& path, int error_number);

}  // namespace nivolt
