#include "util/native_file.hpp"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

// Another program holding a file (a virus scanner, the search indexer) lets go of it within a
// moment; a move or removal it blocks is tried again this often before the failure counts.
constexpr int hold_retries = 20;
constexpr DWORD hold_retry_ms = 50;

int errno_from_windows(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    case ERROR_DIRECTORY:
      return ENOTDIR;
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

bool is_missing_error(DWORD error) { return errno_from_windows(error) == ENOENT; }

// What a handle to an opened file (links followed) shows.
std::optional<BY_HANDLE_FILE_INFORMATION> handle_information(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file, &information)) return std::nullopt;
  return information;
}

// An open handle that only asks about the file, closed on every way out.
struct QueryHandle {
  HANDLE handle = INVALID_HANDLE_VALUE;
  QueryHandle(const std::filesystem::path& path, DWORD flags)
      : handle(CreateFileW(native_path(path).c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr)) {}
  QueryHandle(const QueryHandle&) = delete;
  QueryHandle& operator=(const QueryHandle&) = delete;
  ~QueryHandle() {
    if (is_open()) CloseHandle(handle);
  }
  bool is_open() const { return handle != INVALID_HANDLE_VALUE; }
};

FileKind kind_of(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::folder : FileKind::regular;
}

// The attributes of what lies at the path, or the system's error. A reparse point (a link, a
// junction) is followed to what it names.
struct Attributes {
  DWORD attributes = 0;
  DWORD error = ERROR_SUCCESS;
  bool reparse_point = false;  // the path itself is a link or another reparse point
};

Attributes attributes_at(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(native_path(path).c_str(), GetFileExInfoStandard, &data)) return {0, GetLastError(), false};
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return {data.dwFileAttributes, ERROR_SUCCESS, false};
  const QueryHandle followed(path, 0);
  if (!followed.is_open()) return {0, GetLastError(), true};
  const auto information = handle_information(followed.handle);
  if (!information) return {0, GetLastError(), true};
  return {information->dwFileAttributes, ERROR_SUCCESS, true};
}

// Whether the path is a symbolic link (not a junction, a cloud placeholder or another reparse point).
bool is_symbolic_link(const std::filesystem::path& path) {
  const QueryHandle link(path, FILE_FLAG_OPEN_REPARSE_POINT);
  FILE_ATTRIBUTE_TAG_INFO tag{};
  return link.is_open() && GetFileInformationByHandleEx(link.handle, FileAttributeTagInfo, &tag, sizeof tag) &&
         tag.ReparseTag == IO_REPARSE_TAG_SYMLINK;
}

// The file a symbolic link leads to, in its full "\\?\" form; none when it leads nowhere.
std::optional<std::filesystem::path> link_target(const std::filesystem::path& path) {
  const QueryHandle followed(path, 0);
  if (!followed.is_open()) return std::nullopt;
  std::wstring target(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(followed.handle, target.data(), static_cast<DWORD>(target.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return std::nullopt;
    if (length < target.size()) {
      target.resize(length);
      return std::filesystem::path(target);
    }
    target.resize(length + 1);
  }
}

// Whether a failure to move or remove a file is another program holding it for a moment. Access
// is also denied while a file waits to be deleted, but never moves for a read-only file or a folder.
bool held_by_another_program(DWORD error, const std::filesystem::path& path) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
  if (error != ERROR_ACCESS_DENIED) return false;
  const DWORD attributes = GetFileAttributesW(native_path(path).c_str());
  return attributes == INVALID_FILE_ATTRIBUTES ||
         (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

// Runs `attempt` (a system call that sets the last error) until it succeeds, fails for good, or
// the file it is about stays held past the retries; 0 or the last error.
template <typename Attempt>
DWORD retried_while_held(const std::filesystem::path& held, Attempt attempt) {
  for (int tries = 0;; ++tries) {
    if (attempt()) return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    if (tries == hold_retries || !held_by_another_program(error, held)) return error;
    Sleep(hold_retry_ms);
  }
}

// Whether the path runs through a file as if it were a folder: the system calls that
// "not found", elsewhere it is "not a directory".
bool runs_through_a_file(const std::filesystem::path& path) {
  for (auto folder = path.parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
    const FileKind kind = look_at(folder).kind;
    if (kind == FileKind::regular) return true;
    if (kind == FileKind::folder) return false;
  }
  return false;
}

}  // namespace

int open_native(const std::filesystem::path& given, int flags, int mode) {
  // A device is opened as it is: it has nothing to truncate, and the console refuses to be.
  if (names_a_device(given)) flags &= ~O_TRUNC;
  const std::filesystem::path path = native_path(given);
  const int permission = (mode & 0200) != 0 ? _S_IREAD | _S_IWRITE : _S_IREAD;
  const int fd = ::_wopen(path.c_str(), flags | _O_BINARY | _O_NOINHERIT, permission);
  // Say what the other systems say about a folder opened as a file and a file used as a folder.
  const int failure = errno;
  if (fd < 0 && failure == EACCES && is_folder_at(given)) errno = EISDIR;
  if (fd < 0 && failure == ENOENT && runs_through_a_file(given)) errno = ENOTDIR;
  return fd;
}

int sync_native(int fd) { return ::_commit(fd); }

int rename_native(const std::filesystem::path& from, const std::filesystem::path& to) {
  const std::filesystem::path source = native_path(from);
  const std::filesystem::path target = native_path(to);
  const DWORD error = retried_while_held(to, [&] {
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  });
  if (error == ERROR_SUCCESS) return 0;
  const int failure = errno_from_windows(error);
  return failure == EACCES && is_folder_at(to) ? EISDIR : failure;
}

int remove_native(const std::filesystem::path& path) {
  const std::filesystem::path native = native_path(path);
  // The read-only attribute keeps a file from being removed on Windows alone; a temporary made
  // for a read-only target carries it.
  const DWORD attributes = GetFileAttributesW(native.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    SetFileAttributesW(native.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  }
  const DWORD error = retried_while_held(path, [&] { return DeleteFileW(native.c_str()) != 0; });
  return error == ERROR_SUCCESS ? 0 : errno_from_windows(error);
}

FileLook look_at(const std::filesystem::path& path) {
  if (names_a_device(path)) return FileLook{.kind = FileKind::other, .error = 0};
  const Attributes found = attributes_at(path);
  if (found.error == ERROR_SUCCESS) return FileLook{.kind = kind_of(found.attributes), .error = 0};
  if (is_missing_error(found.error)) return {};
  return FileLook{.kind = FileKind::missing, .error = errno_from_windows(found.error)};
}

bool is_regular_file_at(const std::filesystem::path& path) { return look_at(path).kind == FileKind::regular; }

bool is_folder_at(const std::filesystem::path& path) { return look_at(path).kind == FileKind::folder; }

WriteDestination write_destination(const std::filesystem::path& path) {
  WriteDestination destination{.path = path};
  if (names_a_device(path)) {
    destination.kind = FileKind::other;
    return destination;
  }
  Attributes found = attributes_at(path);
  if (found.reparse_point && is_symbolic_link(path)) {
    if (auto target = link_target(path)) {
      destination.path = std::move(*target);
      found = attributes_at(destination.path);
    }
  }
  if (found.error != ERROR_SUCCESS) return destination;
  destination.kind = kind_of(found.attributes);
  destination.read_only = destination.kind == FileKind::regular && (found.attributes & FILE_ATTRIBUTE_READONLY) != 0;
  return destination;
}

int create_folders_native(const std::filesystem::path& given) {
  // The system reads "." and ".." in a path by its letters, before any folder is looked at. The
  // folders are walked in their plain form; native_path gives each the long form it needs.
  std::filesystem::path folder = without_long_path_prefix(given).lexically_normal();
  if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
  const FileLook look = look_at(folder);
  if (look.kind == FileKind::folder) return 0;
  if (look.kind != FileKind::missing) return ENOTDIR;
  if (look.error != 0) return look.error;
  const std::filesystem::path parent = folder.parent_path();
  if (folder.has_relative_path() && parent.has_relative_path() && parent != folder) {
    if (const int failure = create_folders_native(parent); failure != 0) return failure;
  }
  if (CreateDirectoryW(native_path(folder).c_str(), nullptr)) return 0;
  const DWORD error = GetLastError();
  // Made meanwhile by someone else: that is all that was asked.
  if (error == ERROR_ALREADY_EXISTS && is_folder_at(folder)) return 0;
  return error == ERROR_ALREADY_EXISTS ? ENOTDIR : errno_from_windows(error);
}

FolderListing list_folder(const std::filesystem::path& folder) {
  FolderListing listing;
  const std::filesystem::path pattern = native_path(folder) / L"*";
  WIN32_FIND_DATAW found{};
  const HANDLE search =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A drive's root has no "." or "..": when it is empty, nothing at all is found.
    if (error == ERROR_FILE_NOT_FOUND) {
      listing.complete = true;
      return listing;
    }
    listing.error = errno_from_windows(error);
    if (listing.error == ENOENT && is_regular_file_at(folder)) listing.error = ENOTDIR;
    return listing;
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") listing.names.emplace_back(name);
  } while (FindNextFileW(search, &found));
  const DWORD error = GetLastError();
  FindClose(search);
  listing.complete = error == ERROR_NO_MORE_FILES;
  if (!listing.complete) listing.error = errno_from_windows(error);
  return listing;
}

std::string error_text(int error_number) {
  // The C runtime's own words for this are "Resource device".
  if (error_number == EBUSY) return "the file is in use by another program";
  return std::strerror(error_number);
}

}  // namespace nivolt
