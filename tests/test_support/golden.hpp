#pragma once
// Whole-frame golden checks: a frame's SHA-256 is compared with the digest kept under
// tests/golden/<name>.sha256. With NIVOLT_UPDATE_GOLDEN=1 in the environment the digest
// (and a BMP of the frame, for a reviewer's eyes) is rewritten instead of compared.

#include <string_view>

#include "render/frame.hpp"
#include "render/palette.hpp"

namespace nivolt {

void expect_golden_frame(const Frame& frame, const Palette& palette, std::string_view name);

}  // namespace nivolt
