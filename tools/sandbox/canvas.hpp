#pragma once
// A small pixel canvas for drawing the sandbox's art, and the ways the game stores pictures:
// CGA bytes (four pixels a byte, leftmost in the top bits), masked sprites, single-plane sprites
// and the interlaced screen image.

#include <cstdint>
#include <string_view>
#include <vector>

#include "util/bytes.hpp"

namespace nivolt::sandbox {

inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kCyan = 1;
inline constexpr std::uint8_t kMagenta = 2;
inline constexpr std::uint8_t kWhite = 3;
inline constexpr std::uint8_t kClear = 4;  // see-through, for sprites

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

Canvas make_canvas(int width, int height, std::uint8_t colour);

std::uint8_t pixel(const Canvas& canvas, int x, int y);             // kClear outside
void set_pixel(Canvas& canvas, int x, int y, std::uint8_t colour);  // ignored outside
void fill_rect(Canvas& canvas, int x, int y, int width, int height, std::uint8_t colour);
void frame_rect(Canvas& canvas, int x, int y, int width, int height, std::uint8_t colour);
// Alternates two colours like a chessboard.
void dither_rect(Canvas& canvas, int x, int y, int width, int height, std::uint8_t even, std::uint8_t odd);
// Fills the ellipse with centre (cx, cy) and radii rx, ry (in pixels, halves allowed).
void fill_ellipse(Canvas& canvas, double cx, double cy, double rx, double ry, std::uint8_t colour);
void draw_line(Canvas& canvas, int x0, int y0, int x1, int y1, std::uint8_t colour);
// Copies every pixel of the source that is not clear.
void blit(Canvas& canvas, const Canvas& source, int x, int y);
Canvas mirrored(const Canvas& canvas);

// Text in the sandbox's 5 x 7 letters, each cell 6 pixels wide; scale enlarges every pixel.
void draw_text(Canvas& canvas, int x, int y, std::string_view text, std::uint8_t colour, int scale = 1);
int text_width(std::string_view text, int scale = 1);

// Packing. Widths must be multiples of 4; clear packs as black.
Bytes cga_rows(const Canvas& canvas);
// Byte 0 height, byte 1 width in bytes, then the mask plane (clear pixels 3, others 0) and the
// image plane.
Bytes masked_sprite(const Canvas& canvas);
// Byte 0 height, byte 1 width in bytes, then one plane whose pixel values the translation tables
// turn into mask and image: clear 0, black 1, magenta 2, white 3. Cyan cannot be drawn this way.
Bytes plane_sprite(const Canvas& canvas);
// Byte 0 height, byte 1 width in bytes, then the rows: an opaque picture.
Bytes opaque_picture(const Canvas& canvas);
// A 320 x 200 canvas as CGA video memory: even rows from 0, odd rows from 8,192; 16,384 bytes.
Bytes interlaced_screen(const Canvas& canvas);

}  // namespace nivolt::sandbox
