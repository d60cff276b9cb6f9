#pragma once
// An item handed to a vantor at a given game frame (scheduled from the command line).

#include <cstdint>

namespace nivolt {

struct Gift {
  bool vantor2 = false;     // false: vantor 1, true: vantor 2
  std::uint32_t frame = 0;  // game frame at which the item is handed over
  std::uint16_t code = 0;   // item code 0..12

  bool operator==(const Gift&) const = default;
};

}  // namespace nivolt
