/*
 * Returns a copy of the checked image, so the run keeps its own.
 */
#include "app/run.hpp"

namespace nivolt {

std::expected<Bytes, ImageLoadError> executable_image(const Run& run) {
  if (run.executable) return *run.executable;
  return load_executable_image(run.originals.folder);
}

}  // namespace nivolt
