/*
 * Carries out the file calls on POSIX systems through the C library and std::filesystem. Failures
 * come back as errno values, except that open_native and sync_native return -1 and leave errno
 * set. look_at and write_destination both sort what they find through kind_of. The regular-file
 * and folder tests rest on look_at, so they answer false both for an absent path and for one that
 * could not be examined.
 */
#include "util/native_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace nivolt {

namespace {

FileKind kind_of(const std::filesystem::file_status& status) {
  switch (status.type()) {
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::none:
      return FileKind::missing;
    case std::filesystem::file_type::regular:
      return FileKind::regular;
    case std::filesystem::file_type::directory:
      return FileKind::folder;
    default:
      return FileKind::other;
  }
}

}  // namespace

int open_native(const std::filesystem::path& path, int flags, int mode) {
  return ::open(path.c_str(), flags | O_CLOEXEC, mode);
}

int sync_native(int fd) { return ::fsync(fd); }

int rename_native(const std::filesystem::path& from, const std::filesystem::path& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int remove_native(const std::filesystem::path& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

FileLook look_at(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // Tested before the error, since a missing path can set the error code too; absence is reported
  // with error 0.
  if (status.type() == std::filesystem::file_type::not_found) return {};
  if (error) return FileLook{.kind = FileKind::missing, .error = error.value()};
  return FileLook{.kind = kind_of(status), .error = 0};
}

bool is_regular_file_at(const std::filesystem::path& path) { return look_at(path).kind == FileKind::regular; }

bool is_folder_at(const std::filesystem::path& path) { return look_at(path).kind == FileKind::folder; }

WriteDestination write_destination(const std::filesystem::path& path) {
  std::error_code error;
  // symlink_status does not follow the link, so a link shows up as one here, where status would
  // hide it.
  std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
  WriteDestination destination{.path = path};
  if (!error && std::filesystem::is_symlink(status)) {
    destination.path = std::filesystem::weakly_canonical(path, error);
    if (error) destination.path = path;
    status = std::filesystem::status(destination.path, error);
  }
  if (error) return destination;
  destination.kind = kind_of(status);
  if (destination.kind != FileKind::missing) {
    // An existing file's own bits replace the default, so a 0600 file yields 0600 and not 0644.
    destination.mode = static_cast<int>(status.permissions() & std::filesystem::perms::mask);
  }
  return destination;
}

int create_folders_native(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return error ? error.value() : 0;
}

FolderListing list_folder(const std::filesystem::path& folder) {
  FolderListing listing;
  DIR* const dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    listing.error = errno;
    return listing;
  }
  for (;;) {
    // readdir returns null both at the end and on failure; only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    const dirent* const entry = ::readdir(dir);
    if (entry == nullptr) {
      listing.error = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    listing.names.emplace_back(name);
  }
  ::closedir(dir);
  // After a failure part-way the names already read stay in the list, with complete left false.
  listing.complete = listing.error == 0;
  return listing;
}

std::string error_text(int error_number) { return std::strerror(error_number); }

}  // namespace nivolt
