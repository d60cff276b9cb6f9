#include "originals/write_unless_identical.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fmt/format.h>

#include "util/files.hpp"
#include "util/native_file.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

bool holds_bytes(const std::filesystem::path& target, ByteView bytes) {
  const auto current = read_file(target);
  return current && std::ranges::equal(*current, bytes);
}

// Creates a file no other process uses beside the target; its descriptor, or -1 with errno set.
int create_temporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target;
    temporary.replace_filename(
        utf8_path(fmt::format(".{}.{}-{}.tmp", path_text(target.filename()), ::getpid(), counter++)));
    const int fd = open_native(temporary, O_WRONLY | O_CREAT | O_EXCL);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool write_all(int fd, ByteView bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// The bytes reach the disk before the rename, so the new name never points at a file
// whose content is still in flight. Gives 0 or an errno value.
int replace_file(const std::filesystem::path& target, ByteView bytes) {
  std::filesystem::path temporary;
  const int fd = create_temporary(target, temporary);
  if (fd < 0) return errno;
  int error = 0;
  if (!write_all(fd, bytes) || sync_native(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) error = rename_native(temporary, target);
  if (error != 0) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
  }
  return error;
}

}  // namespace

std::expected<void, std::string> write_unless_identical(const std::filesystem::path& target, ByteView bytes) {
  if (holds_bytes(target, bytes)) return {};
  if (target.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) return std::unexpected(fmt::format("{}: {}", path_text(target), error.message()));
  }
  if (const int error = replace_file(target, bytes); error != 0) return std::unexpected(path_error(target, error));
  return {};
}

}  // namespace nivolt
