#include "render/surround.hpp"

#include <algorithm>

#include "render/frame.hpp"
#include "util/files.hpp"

namespace nivolt {

namespace {

struct Window {
  std::size_t top;
  std::size_t left;
};

// Where the two views go; the views cover 176 x 58 pixels each.
constexpr Window view_windows[] = {{10, 80}, {118, 80}};
constexpr std::size_t view_width = 176;
constexpr std::size_t view_height = 58;

std::optional<Bytes> surround_from_file(const std::filesystem::path& path) {
  const auto bytes = read_file(path);
  if (!bytes) return std::nullopt;
  return surround_from_picture(*bytes);
}

}  // namespace

std::optional<Bytes> surround_from_picture(ByteView picture) {
  const auto frame = decode_screen_image(slice(picture, 0, screen_image_min_bytes));
  if (!frame) return std::nullopt;
  Bytes surround(frame->begin(), frame->end());
  for (const Window& window : view_windows) {
    for (std::size_t row = window.top; row < window.top + view_height; ++row) {
      std::fill_n(surround.begin() + static_cast<std::ptrdiff_t>(row * frame_width + window.left), view_width, 1);
    }
  }
  return surround;
}

std::optional<Bytes> load_surround(const std::optional<std::filesystem::path>& originals_folder,
                                   const std::filesystem::path& source_dir) {
  const std::filesystem::path development_folder = development_originals_dir(source_dir);
  const std::filesystem::path first = originals_folder.value_or(development_folder);
  if (auto surround = surround_from_file(first / play_screen_file_name)) return surround;
  return surround_from_file(development_folder / play_screen_file_name);
}

}  // namespace nivolt
