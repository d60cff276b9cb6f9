// The program's icon: vantor 1 of the sandbox's art standing in the snow, drawn pixel for pixel
// and enlarged without smoothing; PNG files for an icon theme, and one Windows icon file.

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

// A Windows icon image: a bitmap header, 16 palette entries, the colour pixels at four bits a
// pixel and the see-through mask at one bit, both bottom row first with rows padded to 4 bytes.
// The picture's colours are the palette indexes; clear is index 4, black under a set mask bit.
Bytes icon_image(const Canvas& canvas, int scale) {
  const int size = canvas.width * scale;
  const std::size_t colour_row = static_cast<std::size_t>((size / 2 + 3) / 4 * 4);
  const std::size_t mask_row = static_cast<std::size_t>((size / 8 + 3) / 4 * 4);
  const std::size_t pixel_bytes = (colour_row + mask_row) * static_cast<std::size_t>(size);
  constexpr std::size_t header_bytes = 40;
  constexpr std::size_t palette_bytes = 16 * 4;
  Bytes image(header_bytes + palette_bytes + pixel_bytes, 0);
  write_u32(image, 0, header_bytes);
  write_u32(image, 4, static_cast<std::uint32_t>(size));
  write_u32(image, 8, static_cast<std::uint32_t>(size * 2));  // colour pixels and mask, one above the other
  write_u16(image, 12, 1);                                     // planes
  write_u16(image, 14, 4);                                     // bits per pixel
  write_u32(image, 20, static_cast<std::uint32_t>(pixel_bytes));
  for (std::size_t k = 0; k < palette_1.size(); ++k) {  // blue, green, red, unused
    const std::size_t at = header_bytes + k * 4;
    image[at] = palette_1[k].blue;
    image[at + 1] = palette_1[k].green;
    image[at + 2] = palette_1[k].red;
  }
  const std::size_t colours = header_bytes + palette_bytes;
  const std::size_t mask = colours + colour_row * static_cast<std::size_t>(size);
  for (int y = 0; y < size; ++y) {
    const std::size_t row = static_cast<std::size_t>(size - 1 - y);
    for (int x = 0; x < size; ++x) {
      const std::uint8_t colour = pixel(canvas, x / scale, y / scale);
      const auto column = static_cast<std::size_t>(x);
      image[colours + row * colour_row + column / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? colour << 4 : colour);
      if (colour == kClear) image[mask + row * mask_row + column / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  }
  return image;
}

}  // namespace

Bytes make_windows_icon() {
  const Canvas icon = icon_canvas();
  constexpr int scales[] = {1, 2, 4, 8};
  constexpr std::size_t directory_entry_bytes = 16;
  Bytes file(6 + std::size(scales) * directory_entry_bytes, 0);
  write_u16(file, 2, 1);  // an icon, not a cursor
  write_u16(file, 4, static_cast<std::uint16_t>(std::size(scales)));
  for (std::size_t k = 0; k < std::size(scales); ++k) {
    const int size = kIconPixels * scales[k];
    const Bytes image = icon_image(icon, scales[k]);
    const std::size_t entry = 6 + k * directory_entry_bytes;
    file[entry] = static_cast<std::uint8_t>(size % 256);  // 0 stands for 256
    file[entry + 1] = static_cast<std::uint8_t>(size % 256);
    file[entry + 2] = 16;  // colours in the palette
    write_u16(file, entry + 4, 1);
    write_u16(file, entry + 6, 4);
    write_u32(file, entry + 8, static_cast<std::uint32_t>(image.size()));
    write_u32(file, entry + 12, static_cast<std::uint32_t>(file.size()));
    file.insert(file.end(), image.begin(), image.end());
  }
  return file;
}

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
