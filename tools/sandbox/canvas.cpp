/*
 * Draws on a grid of one-byte colours and packs the result into the game's picture formats. The
 * drawing routines here all end in set_pixel, which drops what falls outside, so shapes may hang
 * over the edges without clipping of their own. The packers share one path: pack reads four pixels
 * at a time, a small function maps each colour to two bits, and the sprite formats put a two-byte
 * header in front.
 */
#include "sandbox/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace nivolt::sandbox {
namespace {

bool inside(const Canvas& canvas, int x, int y) { return x >= 0 && y >= 0 && x < canvas.width && y < canvas.height; }

// Height and byte width must each fit one header byte, so a picture is at most 1,020 pixels wide
// and 255 high. pack applies this to formats without a header too.
void require_byte_width(const Canvas& canvas) {
  if (canvas.width % 4 != 0 || canvas.width / 4 > 255 || canvas.height > 255) {
    throw std::logic_error("sandbox: a picture must be a whole number of CGA bytes wide and fit its header");
  }
}

// Four pixels to one CGA byte, each pixel first passed through `value`.
template <typename Value>
Bytes pack(const Canvas& canvas, Value value) {
  require_byte_width(canvas);
  Bytes bytes;
  bytes.reserve(static_cast<std::size_t>(canvas.width / 4 * canvas.height));
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; x += 4) {
      std::uint8_t byte = 0;
      // A value must lie in 0 to 3, or it would spill into its neighbour's bits. The leftmost
      // pixel is shifted furthest: values 1, 2, 3, 0 give 01 10 11 00, which is 0x6C.
      for (int i = 0; i < 4; ++i) byte = static_cast<std::uint8_t>(byte << 2 | value(pixel(canvas, x + i, y)));
      bytes.push_back(byte);
    }
  }
  return bytes;
}

// Narrows both sizes unchecked; the pack call that follows in each caller throws if they do not
// fit.
Bytes header(const Canvas& canvas) {
  return Bytes{static_cast<std::uint8_t>(canvas.height), static_cast<std::uint8_t>(canvas.width / 4)};
}

void append_to(Bytes& bytes, const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

}  // namespace

Canvas make_canvas(int width, int height, std::uint8_t colour) {
  return Canvas{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), colour)};
}

std::uint8_t pixel(const Canvas& canvas, int x, int y) {
  return inside(canvas, x, y) ? canvas.pixels[static_cast<std::size_t>(y * canvas.width + x)] : kClear;
}

void set_pixel(Canvas& canvas, int x, int y, std::uint8_t colour) {
  if (inside(canvas, x, y)) canvas.pixels[static_cast<std::size_t>(y * canvas.width + x)] = colour;
}

void fill_rect(Canvas& canvas, int x, int y, int width, int height, std::uint8_t colour) {
  for (int row = y; row < y + height; ++row) {
    for (int col = x; col < x + width; ++col) set_pixel(canvas, col, row, colour);
  }
}

void frame_rect(Canvas& canvas, int x, int y, int width, int height, std::uint8_t colour) {
  fill_rect(canvas, x, y, width, 1, colour);
  fill_rect(canvas, x, y + height - 1, width, 1, colour);
  fill_rect(canvas, x, y, 1, height, colour);
  fill_rect(canvas, x + width - 1, y, 1, height, colour);
}

void dither_rect(Canvas& canvas, int x, int y, int width, int height, std::uint8_t even, std::uint8_t odd) {
  for (int row = y; row < y + height; ++row) {
    // The parity comes from canvas coordinates, not from the rectangle's corner, so dithered areas
    // that touch continue one pattern.
    for (int col = x; col < x + width; ++col) set_pixel(canvas, col, row, (row + col) % 2 == 0 ? even : odd);
  }
}

void fill_ellipse(Canvas& canvas, double cx, double cy, double rx, double ry, std::uint8_t colour) {
  for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y) {
    for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
      // Tests the pixel's centre, not its corner. With cx 4 and rx 4, x = 7 gives 3.5 / 4 and can
      // be inside, while x = 8 gives 4.5 / 4 and is out.
      const double dx = (x + 0.5 - cx) / rx;
      const double dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) set_pixel(canvas, x, y, colour);
    }
  }
}

// Bresenham's algorithm in whole numbers. dy is kept negative so that one error sum serves every
// direction, and a single step may move along both axes. From (0, 0) to (3, 1) it sets (0, 0), (1,
// 0), (2, 1) and (3, 1); both end points are drawn.
void draw_line(Canvas& canvas, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  while (true) {
    set_pixel(canvas, x0, y0, colour);
    if (x0 == x1 && y0 == y1) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

void blit(Canvas& canvas, const Canvas& source, int x, int y) {
  for (int row = 0; row < source.height; ++row) {
    for (int col = 0; col < source.width; ++col) {
      const std::uint8_t colour = pixel(source, col, row);
      if (colour != kClear) set_pixel(canvas, x + col, y + row, colour);
    }
  }
}

Canvas mirrored(const Canvas& canvas) {
  Canvas flipped = canvas;
  for (int y = 0; y < canvas.height; ++y) {
    // Reads from the untouched original, so no column is overwritten before it has been copied.
    for (int x = 0; x < canvas.width; ++x) set_pixel(flipped, canvas.width - 1 - x, y, pixel(canvas, x, y));
  }
  return flipped;
}

Bytes cga_rows(const Canvas& canvas) {
  return pack(canvas, [](std::uint8_t p) { return p == kClear ? kBlack : p; });
}

Bytes masked_sprite(const Canvas& canvas) {
  Bytes bytes = header(canvas);
  // A clear pixel becomes mask 3 and image 0, the pair that leaves a background as it is when the
  // mask is ANDed and the image ORed in. Drawn pixels have mask 0, so only the image counts there.
  append_to(bytes, pack(canvas, [](std::uint8_t p) -> std::uint8_t { return p == kClear ? 3 : 0; }));
  append_to(bytes, cga_rows(canvas));
  return bytes;
}

Bytes plane_sprite(const Canvas& canvas) {
  Bytes bytes = header(canvas);
  append_to(bytes, pack(canvas, [](std::uint8_t p) -> std::uint8_t {
              switch (p) {
                case kClear:
                  return 0;
                case kBlack:
                  return 1;
                case kMagenta:
                  return 2;
                case kWhite:
                  return 3;
              }
              // Clear takes one of the four two-bit values, so only three colours fit. Throwing
              // keeps a cyan pixel from being packed as something else.
              throw std::logic_error("sandbox: a vantor sprite cannot hold cyan");
            }));
  return bytes;
}

Bytes opaque_picture(const Canvas& canvas) {
  Bytes bytes = header(canvas);
  append_to(bytes, cga_rows(canvas));
  return bytes;
}

Bytes interlaced_screen(const Canvas& canvas) {
  if (canvas.width != 320 || canvas.height != 200) throw std::logic_error("sandbox: a screen is 320 x 200");
  const Bytes rows = cga_rows(canvas);
  Bytes screen(16384, 0);
  for (std::size_t r = 0; r < 200; ++r) {
    // Row 5 is odd, so it starts at 8192 + 2 * 80 = 8352. Each half uses 100 * 80 = 8000 of its
    // 8192 bytes, and the rest stays zero.
    const std::size_t at = (r % 2) * 8192 + (r / 2) * 80;
    std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(r * 80), 80,
                screen.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return screen;
}

}  // namespace nivolt::sandbox
