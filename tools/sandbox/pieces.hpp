#pragma once
// The sandbox's terrain pieces. A level word names the piece that covers one column of a screen;
// each piece has a terrain mask (13 rows of 26 values, one row per two units of depth from y = 34)
// and a plate, the picture of it.

#include <array>
#include <cstdint>

#include "sandbox/offsets.hpp"

namespace nivolt::sandbox {

// Level words.
namespace piece {
inline constexpr std::uint16_t kSnowField = 0;  // the only piece the launch hatch goes on
inline constexpr std::uint16_t kPathUp = 2;     // passage to the screen behind
inline constexpr std::uint16_t kIceField = 4;
inline constexpr std::uint16_t kPond = 6;
inline constexpr std::uint16_t kIceWall = 8;    // the solid wall of an igloo's inside
inline constexpr std::uint16_t kPathDown = 10;  // passage to the screen in front
inline constexpr std::uint16_t kCrevasse = 12;
inline constexpr std::uint16_t kRocks = 14;  // rocks with icicles and a hot spring
inline constexpr std::uint16_t kIgloo = 16;
inline constexpr std::uint16_t kFirePlace = 18;      // unlit; round set-up may light it
inline constexpr std::uint16_t kIglooExit = 20;      // an igloo's inside, with the way out
inline constexpr std::uint16_t kFire = 22;           // a lit fire place
inline constexpr std::uint16_t kPathUpFlagged = 24;  // a passage up that set-up recoloured
}  // namespace piece

// Terrain values.
namespace terrain {
inline constexpr std::uint8_t kGround = 0;
inline constexpr std::uint8_t kVoid = 1;
inline constexpr std::uint8_t kSlush = 2;
inline constexpr std::uint8_t kIce = 3;
inline constexpr std::uint8_t kBareGround = 4;  // ground like 0 where no item is laid
inline constexpr std::uint8_t kWall = 5;
inline constexpr std::uint8_t kHotRock = 6;
inline constexpr std::uint8_t kDoor = 7;
inline constexpr std::uint8_t kExit = 8;
inline constexpr std::uint8_t kIcicleSpot = 10;
inline constexpr std::uint8_t kWarm = 12;
inline constexpr std::uint8_t kTrodden = 16;  // saw and bucket work here, as on ground
inline constexpr std::uint8_t kHardIce = 17;
inline constexpr std::uint8_t kDeepWater = 23;
inline constexpr std::uint8_t kWayOut = 27;   // the way to an igloo's exit
inline constexpr std::uint8_t kArrival = 28;  // where one arrives inside an igloo
inline constexpr std::uint8_t kHotSpot = 29;
inline constexpr std::uint8_t kDoorArea = 48;  // in front of an igloo's door
inline constexpr std::uint8_t kRockOnLeft = 49;
inline constexpr std::uint8_t kRockOnRight = 50;
}  // namespace terrain

using Mask = std::array<std::uint8_t, kMaskBytes>;

Mask mask_of(std::uint16_t level_word);

inline std::uint8_t mask_value(const Mask& mask, int col, int row) {
  return mask[static_cast<std::size_t>(row * kColumnWidth + col)];
}

inline bool is_indoor_piece(std::uint16_t level_word) {
  return level_word == piece::kIceWall || level_word == piece::kFirePlace || level_word == piece::kIglooExit ||
         level_word == piece::kFire;
}

}  // namespace nivolt::sandbox
