/*
 * Reads whole files and writes them through an OutputFile that is opened, written and then
 * committed or discarded. For a regular or new destination the bytes go to a temporary in the same
 * folder, which a rename puts in place at commit, so a failed write leaves the old file standing;
 * other kinds of destination are written directly. The first error stays in the OutputFile, later
 * writes then do nothing, and commit reports it, so success is known only after commit. The
 * destructor discards, which removes the temporary of a file that was never committed.
 */
#include "util/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

#include <fmt/format.h>

#include "util/native_file.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

std::string path_error(const std::filesystem::path& path, int error_number) {
  return fmt::format("{}: {}", path_text(path), error_text(error_number));
}

namespace {

// Closes the descriptor on every path out of a function.
struct FileDescriptor {
  int fd = -1;
  explicit FileDescriptor(int value) : fd(value) {}
  // A copy would close the same number twice, and by then it could belong to another open file.
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Creates a file no other process uses beside `destination`; its descriptor, or -1 with errno set.
int create_temporary(const std::filesystem::path& destination, int mode, std::filesystem::path& temporary) {
  // Atomic, so threads draw different numbers; the process id keeps processes apart. For save.dat
  // in process 812 with counter 3 the name is .save.dat.812-3.tmp.
  static std::atomic<unsigned> counter = 0;
  // Asked once: the name only needs to be unlikely to be taken, and O_EXCL settles the rest.
  static const int process = ::getpid();
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = destination;
    temporary.replace_filename(
        utf8_path(fmt::format(".{}.{}-{}.tmp", path_text(destination.filename()), process, counter++)));
    const int fd = open_native(temporary, O_WRONLY | O_CREAT | O_EXCL, mode);
    // Only a taken name is worth another try; other errors go straight back to the caller.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Opens the file's temporary beside its destination; false with errno set.
bool open_temporary(OutputFile& file, int mode) {
  file.fd = create_temporary(file.destination, mode, file.temporary);
  // After a failure the path may name a file that someone else created, and remove_temporary would
  // delete it.
  if (file.fd < 0) file.temporary.clear();
  return file.fd >= 0;
}

// Closes the descriptor, keeping the first failure.
void close_file(OutputFile& file) {
  if (file.fd < 0) return;
  // A close can report a write that failed late, so it counts as an error of the file.
  if (::close(file.fd) != 0 && file.error == 0) file.error = errno;
  file.fd = -1;
}

// A name as a comparison of names in a folder sees it; folding the case of ASCII letters keeps a
// name that differs from a listed one only in case from counting as free where the file system
// ignores case.
std::string folded_name(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

void remove_temporary(OutputFile& file) {
  // An empty path means there is nothing to remove: the destination is written directly, or the
  // rename has already happened.
  if (!file.temporary.empty()) remove_native(file.temporary);
  file.temporary.clear();
}

std::expected<void, std::string> write_whole(const std::filesystem::path& path, ByteView bytes, bool durable) {
  auto file = open_output_file(path);
  if (!file) return std::unexpected(std::move(file.error()));
  // The result can be ignored because the error stays in the file and commit returns it.
  write_output_file(*file, bytes);
  return commit_output_file(*file, durable);
}

}  // namespace

// The source gives up its descriptor and temporary; otherwise its destructor would close the
// descriptor and delete the temporary under the new owner.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : target(std::move(other.target)),
      destination(std::move(other.destination)),
      temporary(std::exchange(other.temporary, {})),
      fd(std::exchange(other.fd, -1)),
      error(other.error) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    // The file held so far is dropped first, or its descriptor would leak and its temporary stay
    // behind.
    discard_output_file(*this);
    target = std::move(other.target);
    destination = std::move(other.destination);
    temporary = std::exchange(other.temporary, {});
    fd = std::exchange(other.fd, -1);
    error = other.error;
  }
  return *this;
}

OutputFile::~OutputFile() { discard_output_file(*this); }

std::expected<OutputFile, std::string> open_output_file(const std::filesystem::path& path) {
  OutputFile file;
  file.target = path;
  const WriteDestination destination = write_destination(path);
  file.destination = destination.path;
  if (destination.kind != FileKind::missing && destination.kind != FileKind::regular) {
    // The temporary path stays empty here, which tells commit to skip the sync and the rename.
    file.fd = open_native(file.destination, O_WRONLY | O_TRUNC);
    if (file.fd < 0) return std::unexpected(path_error(path, errno));
    return file;
  }
  // Found out before anything is written: the rename at the end could not replace it.
  if (destination.read_only) return std::unexpected(path_error(path, EACCES));
  if (!open_temporary(file, destination.mode)) return std::unexpected(path_error(path, errno));
  return file;
}

bool write_output_file(OutputFile& file, ByteView bytes) {
  if (file.fd < 0 || file.error != 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part: if 4,096 of 10,000 bytes go out, the next call starts at byte
    // 4,096 with 5,904 left.
    const ssize_t put = ::write(file.fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      file.error = errno;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

bool write_output_file(OutputFile& file, std::string_view text) {
  return write_output_file(file, ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::expected<void, std::string> check_writable(const std::filesystem::path& path) {
  // Opening goes as far as creating a temporary, so a folder that takes no new files is found out
  // here, and an existing regular file keeps its content.
  auto file = open_output_file(path);
  if (!file) return std::unexpected(std::move(file.error()));
  discard_output_file(*file);
  return {};
}

std::expected<void, std::string> commit_output_file(OutputFile& file, bool durable) {
  // A file already committed or discarded has no descriptor, so a repeated commit succeeds without
  // doing anything.
  if (file.fd < 0) return {};
  // Synced before the rename, so that after a crash the final name does not stand for data that
  // never reached the disk.
  if (durable && file.error == 0 && !file.temporary.empty() && sync_native(file.fd) != 0) file.error = errno;
  close_file(file);
  // Checked after the close, so an error that only the close reports still prevents the rename.
  if (file.error == 0 && !file.temporary.empty()) {
    file.error = rename_native(file.temporary, file.destination);
    if (file.error == 0) file.temporary.clear();
  }
  remove_temporary(file);
  if (file.error != 0) return std::unexpected(path_error(file.target, file.error));
  return {};
}

void discard_output_file(OutputFile& file) {
  close_file(file);
  remove_temporary(file);
}

std::expected<Bytes, std::string> read_file(const std::filesystem::path& path) {
  FileDescriptor file(open_native(path, O_RDONLY));
  if (file.fd < 0) return std::unexpected(path_error(path, errno));
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) return std::unexpected(path_error(path, errno));
  // POSIX lets a directory be opened for reading, so it is refused here with a clear error.
  if (S_ISDIR(info.st_mode)) return std::unexpected(path_error(path, EISDIR));

  Bytes bytes;
  // The size is only a hint for the buffer; the loop reads to the end, so a file that grows or
  // reports size 0 is still read whole.
  if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(path_error(path, errno));
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  return bytes;
}

std::expected<void, std::string> write_file(const std::filesystem::path& path, ByteView bytes) {
  return write_whole(path, bytes, false);
}

std::expected<void, std::string> write_file(const std::filesystem::path& path, std::string_view text) {
  return write_file(path, ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::expected<void, std::string> write_file_durably(const std::filesystem::path& path, ByteView bytes) {
  return write_whole(path, bytes, true);
}

std::expected<SeriesFolder, std::string> open_series_folder(const std::filesystem::path& folder) {
  if (auto made = create_folders(folder); !made) return std::unexpected(std::move(made.error()));
  SeriesFolder series;
  series.path = folder;
  const FolderListing listing = list_folder(folder);
  // A name that is not text (an unpaired surrogate on Windows) is none the series writes.
  for (const std::filesystem::path& name : listing.names) {
    if (auto text = exact_path_text(name)) series.present.insert(folded_name(std::move(*text)));
  }
  // After an incomplete listing a missing name proves nothing, so write_series_file then takes the
  // ordinary route.
  series.listed = listing.complete;
  return series;
}

std::expected<void, std::string> write_series_file(const SeriesFolder& series, std::string_view name,
                                                   ByteView bytes) {
  const std::filesystem::path path = series.path / utf8_path(name);
  // Only a name known to be free skips the look at the destination. The set is not updated after a
  // write, so a second write of a new name takes the short way again.
  if (!series.listed || series.present.contains(folded_name(std::string(name)))) return write_file(path, bytes);
  OutputFile file;
  file.target = path;
  file.destination = path;
  // There is no earlier file whose mode could be carried over, hence the fixed one.
  if (!open_temporary(file, 0644)) return std::unexpected(path_error(path, errno));
  write_output_file(file, bytes);
  return commit_output_file(file);
}

std::expected<void, std::string> create_folders(const std::filesystem::path& folder) {
  if (const int error = create_folders_native(folder); error != 0) return std::unexpected(path_error(folder, error));
  return {};
}

}  // namespace nivolt
