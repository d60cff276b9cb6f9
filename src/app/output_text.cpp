#include "app/output_text.hpp"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace nivolt {

void reserve_output(std::string& text, std::size_t bytes) {
  text.reserve(bytes);
#if defined(__linux__)
  // Only whole large pages inside the reserved room can be advised; the advice is a hint, and
  // its failure changes nothing but speed.
  constexpr std::uintptr_t large_page = std::uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
  const std::uintptr_t first = (begin + large_page - 1) & ~(large_page - 1);
  const std::uintptr_t last = (begin + text.capacity()) & ~(large_page - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

}  // namespace nivolt
