#pragma once
// The play screen around the two views, built from the play-screen picture: the picture
// decoded with both view windows cleared to colour 1.

#include <optional>

#include "render/frame.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// Kept packed, the form round frames are composed in, so a frame starts from a plain copy.
struct Surround {
  PackedFrame packed;
  bool operator==(const Surround&) const = default;
};

// Absent when the picture is too short.
std::optional<Surround> surround_from_picture(ByteView picture);

// A screen holding the surround; black without one.
Frame surround_frame(const std::optional<Surround>& surround);

}  // namespace nivolt
