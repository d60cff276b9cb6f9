/*
 * Copies two fixed ranges out of whole files into buffers of their own, so the result outlives the
 * views; a file one byte short gives nothing.
 */
#include "render/selector_inputs.hpp"

#include <optional>

namespace nivolt {

std::optional<SelectorInputs> selector_inputs_from(ByteView executable, ByteView trap_pic) {
  if (executable.size() < selector_exe_min_bytes || trap_pic.size() < selector_trap_bytes) return std::nullopt;
  const ByteView segment = executable.subspan(selector_segment_file_offset, selector_segment_bytes);
  const ByteView trap = trap_pic.first(selector_trap_bytes);
  return SelectorInputs{Bytes(segment.begin(), segment.end()), Bytes(trap.begin(), trap.end())};
}

}  // namespace nivolt
