#pragma once
// The few file calls whose form differs between systems. Paths go to the system in
// its own encoding (UTF-16 on Windows); files are opened binary (no line-end
// translation) and are not inherited by child processes.
//
// On Windows every call here takes a path past the old length limit through its "\\?\" form
// (native_path) and asks the system's own wide calls, never the C runtime's, which refuses
// any path holding a "?".

#include <filesystem>
#include <string>
#include <vector>

namespace nivolt {

// A descriptor for read/write/close, or -1 with errno set. `flags` are the O_* flags.
int open_native(const std::filesystem::path& path, int flags, int mode = 0644);

// Puts what was written to the descriptor on the disk; 0, or -1 with errno set.
int sync_native(int fd);

// Moves `from` onto `to`, replacing a file that is there; 0 or an errno value. Where another
// program holds either file for a moment (a virus scanner, a search indexer), the move is tried
// again for up to about a second.
int rename_native(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the file (not a folder); 0 or an errno value. A read-only file goes too.
int remove_native(const std::filesystem::path& path);

enum class FileKind { missing, regular, folder, other };

// What lies at the path, links followed. A device (a terminal, /dev/null, NUL, CON) or a pipe
// is `other`. `error` is the errno value when the path could not be looked at for another
// reason than its absence; the kind is then `missing`.
struct FileLook {
  FileKind kind = FileKind::missing;
  int error = 0;
};
FileLook look_at(const std::filesystem::path& path);

// Whether a regular file (a folder) lies at the path, links followed.
bool is_regular_file_at(const std::filesystem::path& path);
bool is_folder_at(const std::filesystem::path& path);

// Where a file written under `path` goes: through a symbolic link to the file it names, so that
// replacing it replaces that file and not the link.
struct WriteDestination {
  std::filesystem::path path;
  FileKind kind = FileKind::missing;  // what lies there now
  int mode = 0644;                    // the permissions to give the new file (an existing file's own)
  bool read_only = false;             // Windows: the file there may not be replaced
};
WriteDestination write_destination(const std::filesystem::path& path);

// Creates the folder and any missing parents; 0 (also when it exists already) or an errno value.
int create_folders_native(const std::filesystem::path& folder);

// The names of the entries in a folder ("." and ".." left out), as the system gives them.
struct FolderListing {
  std::vector<std::filesystem::path> names;
  int error = 0;          // errno: the folder could not be opened, or failed part-way
  bool complete = false;  // every entry was read
};
FolderListing list_folder(const std::filesystem::path& folder);

// The system's description of an errno value, as messages show it.
std::string error_text(int error_number);

}  // namespace nivolt
