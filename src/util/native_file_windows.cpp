#include "util/native_file.hpp"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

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

}  // namespace

int open_native(const std::filesystem::path& path, int flags, int mode) {
  const int permission = (mode & 0200) != 0 ? _S_IREAD | _S_IWRITE : _S_IREAD;
  const int fd = ::_wopen(path.c_str(), flags | _O_BINARY | _O_NOINHERIT, permission);
  if (fd < 0 && errno == EACCES) {
    // The system refuses to open a folder as a file; say what it is, as elsewhere.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) errno = EISDIR;
  }
  return fd;
}

int sync_native(int fd) { return ::_commit(fd); }

int rename_native(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  return errno_from_windows(GetLastError());
}

}  // namespace nivolt
