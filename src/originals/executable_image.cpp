#include "originals/executable_image.hpp"

#include <cerrno>

#include <fmt/format.h>

#include "originals/find_release_file.hpp"
#include "util/files.hpp"
#include "util/native_file.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

// read_file words its failures "{path}: {error}"; callers here need the two apart.
std::string system_error_part(const std::filesystem::path& path, const std::string& message) {
  const std::string prefix = path_text(path) + ": ";
  if (message.starts_with(prefix)) return message.substr(prefix.size());
  return message;
}

// No regular file under either name: a read of the plain name would have failed for this reason.
std::string missing_reason(const std::filesystem::path& path) {
  const FileLook look = look_at(path);
  if (look.error != 0) return error_text(look.error);
  return error_text(look.kind == FileKind::folder ? EISDIR : ENOENT);
}

}  // namespace

std::expected<Bytes, ImageLoadError> load_executable_image(const std::filesystem::path& originals_folder) {
  const auto found = find_release_file(originals_folder, executable_name);
  if (!found) {
    const std::filesystem::path plain = originals_folder / executable_name;
    return std::unexpected(ImageLoadError{true, plain, missing_reason(plain)});
  }
  auto bytes = read_file(*found);
  if (!bytes) return std::unexpected(ImageLoadError{false, *found, system_error_part(*found, bytes.error())});
  return std::move(*bytes);
}

std::string image_error_text(const ImageLoadError& failure) {
  return fmt::format("{}: {}", path_text(failure.path), failure.error);
}

std::string image_read_error_text(const ImageLoadError& failure, std::string_view source) {
  return fmt::format("{}  (data: {})", image_error_text(failure), source);
}

}  // namespace nivolt
