#pragma once
// Where the two players' views sit on the 320 x 200 screen.

#include <array>
#include <cstddef>

#include "render/frame.hpp"
#include "render/strip.hpp"

namespace nivolt {

inline constexpr std::size_t view_left = 80;
inline constexpr std::array<std::size_t, 2> view_tops{10, 118};

// Unpacks the strip into the window of view 0 or 1.
void place_view(Frame& frame, const Strip& strip, std::size_t view);

}  // namespace nivolt
