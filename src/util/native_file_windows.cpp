#include "util/native_file.hpp"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

int errno_from_windows(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    default:
      return EIO;
  }
}

// Whether the path runs through a file as if it were a folder: the system calls that
// "not found", elsewhere it is "not a directory".
bool runs_through_a_file(const std::filesystem::path& path) {
  std::error_code error;
  for (auto folder = path.parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
    if (std::filesystem::is_regular_file(folder, error)) return true;
    if (std::filesystem::is_directory(folder, error)) return false;
  }
  return false;
}

}  // namespace

int open_native(const std::filesystem::path& given, int flags, int mode) {
  const std::filesystem::path path = native_path(given);
  const int permission = (mode & 0200) != 0 ? _S_IREAD | _S_IWRITE : _S_IREAD;
  const int fd = ::_wopen(path.c_str(), flags | _O_BINARY | _O_NOINHERIT, permission);
  // Say what the other systems say about a folder opened as a file and a file used as a folder.
  std::error_code error;
  if (fd < 0 && errno == EACCES && std::filesystem::is_directory(path, error)) errno = EISDIR;
  if (fd < 0 && errno == ENOENT && runs_through_a_file(path)) errno = ENOTDIR;
  return fd;
}

int sync_native(int fd) { return ::_commit(fd); }

int rename_native(const std::filesystem::path& from, const std::filesystem::path& given_to) {
  const std::filesystem::path to = native_path(given_to);
  if (MoveFileExW(native_path(from).c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  const int failure = errno_from_windows(GetLastError());
  std::error_code error;
  return failure == EACCES && std::filesystem::is_directory(to, error) ? EISDIR : failure;
}

}  // namespace nivolt
