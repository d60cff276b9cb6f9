#include "originals/executable_image.hpp"

#include <fmt/format.h>

#include "originals/find_release_file.hpp"
#include "util/files.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

// read_file words its failures "{path}: {error}"; callers here need the two apart.
std::string system_error_part(const std::filesystem::path& path, const std::string& message) {
  const std::string prefix = path_text(path) + ": ";
  if (message.starts_with(prefix)) return message.substr(prefix.size());
  return message;
}

}  // namespace

std::expected<Bytes, ImageLoadError> load_executable_image(const std::filesystem::path& originals_folder) {
  const auto found = find_release_file(originals_folder, executable_name);
  if (!found) return std::unexpected(ImageLoadError{true, originals_folder / executable_name, {}});
  auto bytes = read_file(*found);
  if (!bytes) return std::unexpected(ImageLoadError{false, *found, system_error_part(*found, bytes.error())});
  return std::move(*bytes);
}

std::string image_read_error_text(const ImageLoadError& failure, std::string_view source) {
  return fmt::format("{}: {}  (data: {})", path_text(failure.path), failure.error, source);
}

}  // namespace nivolt
