// The program's icon: vantor 1 of the sandbox's art standing in the snow, drawn pixel for pixel
// and enlarged without smoothing.

#include <fmt/format.h>

#include <array>

#include "render/palette.hpp"
#include "render/png.hpp"
#include "sandbox/canvas.hpp"
#include "sandbox/sandbox.hpp"
#include "sandbox/sprites.hpp"
#include "util/files.hpp"

namespace nivolt::sandbox {
namespace {

constexpr int kIconPixels = 32;

Canvas icon_canvas() {
  Canvas icon = make_canvas(kIconPixels, kIconPixels, kClear);
  fill_ellipse(icon, 15.5, 15.5, 16, 16, kBlack);
  fill_ellipse(icon, 15.5, 15.5, 15, 15, kCyan);
  fill_ellipse(icon, 15.5, 27, 13, 4, kWhite);  // the snow it stands on
  blit(icon, vantor_standing_front(0), 0, -3);
  return icon;
}

// Four bytes a pixel, each canvas pixel a square of `scale`; clear is see-through.
Bytes rgba_pixels(const Canvas& canvas, int scale) {
  Bytes rgba;
  rgba.reserve(static_cast<std::size_t>(canvas.width * canvas.height * scale * scale * 4));
  for (int y = 0; y < canvas.height * scale; ++y) {
    for (int x = 0; x < canvas.width * scale; ++x) {
      const std::uint8_t colour = pixel(canvas, x / scale, y / scale);
      const Rgb rgb = colour == kClear ? Rgb{} : palette_1[colour];
      rgba.insert(rgba.end(), {rgb.red, rgb.green, rgb.blue, colour == kClear ? std::uint8_t{0} : std::uint8_t{255}});
    }
  }
  return rgba;
}

}  // namespace

std::expected<void, std::string> write_icons(const std::filesystem::path& folder) {
  const Canvas icon = icon_canvas();
  for (const int scale : {1, 2, 4}) {
    const int size = kIconPixels * scale;
    const auto png = build_rgba_png(size, size, rgba_pixels(icon, scale));
    if (!png) return std::unexpected(png.error());
    const std::filesystem::path apps = folder / fmt::format("{0}x{0}", size) / "apps";
    if (auto made = create_folders(apps); !made) return made;
    if (auto written = write_file(apps / "nivolt.png", *png); !written) return written;
  }
  return {};
}

}  // namespace nivolt::sandbox
