#pragma once
// What the setup selector is drawn from: the data segment as vantor.exe stores it and the
// play-screen picture TRAP.PIC.

#include <cstddef>
#include <optional>

#include "util/bytes.hpp"

namespace nivolt {

// vantor.exe holds the segment from this file offset on; shorter files cannot hold it whole.
inline constexpr std::size_t selector_segment_file_offset = 1024;
inline constexpr std::size_t selector_segment_bytes = 65536;
inline constexpr std::size_t selector_exe_min_bytes = selector_segment_file_offset + selector_segment_bytes;
// The part of TRAP.PIC that holds both interlaced banks of the screen.
inline constexpr std::size_t selector_trap_bytes = 16192;

struct SelectorInputs {
  Bytes segment;  // 65,536 bytes of vantor.exe from file offset 1,024
  Bytes trap;     // the first 16,192 bytes of TRAP.PIC
};

// The inputs from whole files already read; nothing when either is too short.
std::optional<SelectorInputs> selector_inputs_from(ByteView executable, ByteView trap_pic);

}  // namespace nivolt
