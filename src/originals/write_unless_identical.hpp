#pragma once
// Writing an installed file only when its content changes, and never in place: the new
// bytes go to a temporary file beside the target that is then renamed over it, so an
// interrupted write leaves either the old file or the new one, never a torn one.

#include <expected>
#include <filesystem>
#include <string>

#include "util/bytes.hpp"

namespace nivolt {

// Does nothing when the target already holds exactly these bytes; otherwise creates any
// missing parent folders and replaces the target. Failures read "{target}: {error}".
std::expected<void, std::string> write_unless_identical(const std::filesystem::path& target, ByteView bytes);

}  // namespace nivolt
