// The sandbox's pictures as BMP files a person can open, to see the art without running the game.

#include <algorithm>
#include <stdexcept>

#include "render/bmp.hpp"
#include "render/frame.hpp"
#include "render/palette.hpp"
#include "sandbox/sandbox.hpp"
#include "util/files.hpp"

namespace nivolt::sandbox {
namespace {

// TITLE.DAT and QUOR.PIC hold their 200 rows one after the other.
Frame rows_in_order(const Bytes& picture) {
  if (picture.size() != packed_frame_bytes) throw std::logic_error("sandbox: a picture is not 200 rows of 80 bytes");
  PackedFrame packed{};
  std::copy(picture.begin(), picture.end(), packed.begin());
  return unpack_frame(packed);
}

Frame interlaced(const Bytes& picture) {
  const auto frame = decode_screen_image(picture);
  if (!frame) throw std::logic_error("sandbox: the play screen is too short");
  return *frame;
}

}  // namespace

std::expected<void, std::string> write_pictures(const std::filesystem::path& folder) {
  if (auto made = create_folders(folder); !made) return made;
  if (auto written = write_bmp(folder / "play-screen.bmp", interlaced(make_play_screen()), palette_1); !written) {
    return written;
  }
  if (auto written = write_bmp(folder / "title.bmp", rows_in_order(make_title_picture()), palette_1); !written) {
    return written;
  }
  // The first intro card is the one picture shown in the other palette.
  return write_bmp(folder / "card.bmp", rows_in_order(make_card_picture()), palette_0);
}

}  // namespace nivolt::sandbox
