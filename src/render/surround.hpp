#pragma once
// The play screen around the two views, built from the play-screen picture: the picture
// decoded to colour indexes with both view windows cleared to colour 1.

#include <optional>

#include "render/frame.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// 320 x 200 colour indexes, top row first; absent when the picture is too short.
std::optional<Bytes> surround_from_picture(ByteView picture);

// A screen holding the surround; black without one (or with one of the wrong size).
Frame surround_frame(const std::optional<Bytes>& surround);

}  // namespace nivolt
