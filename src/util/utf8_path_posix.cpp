#include "util/utf8_path.hpp"

namespace nivolt {

std::filesystem::path native_path(const std::filesystem::path& path) { return path; }

}  // namespace nivolt
