#include "util/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "util/native_file.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

std::string path_error(const std::filesystem::path& path, int error_number) {
  return fmt::format("{}: {}", path_text(path), std::strerror(error_number));
}

namespace {

// Closes the descriptor on every path out of a function.
struct FileDescriptor {
  int fd = -1;
  explicit FileDescriptor(int value) : fd(value) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::expected<Bytes, std::string> read_file(const std::filesystem::path& path) {
  FileDescriptor file(open_native(path, O_RDONLY));
  if (file.fd < 0) return std::unexpected(path_error(path, errno));
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) return std::unexpected(path_error(path, errno));
  if (S_ISDIR(info.st_mode)) return std::unexpected(path_error(path, EISDIR));

  Bytes bytes;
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
  FileDescriptor file(open_native(path, O_WRONLY | O_CREAT | O_TRUNC));
  if (file.fd < 0) return std::unexpected(path_error(path, errno));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(file.fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(path_error(path, errno));
    }
    done += static_cast<std::size_t>(put);
  }
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) return std::unexpected(path_error(path, errno));
  return {};
}

std::expected<void, std::string> write_file(const std::filesystem::path& path, std::string_view text) {
  return write_file(path, ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::expected<void, std::string> create_folders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return std::unexpected(fmt::format("{}: {}", path_text(folder), error.message()));
  return {};
}

}  // namespace nivolt
