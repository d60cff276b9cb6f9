#include "render/selector_inputs.hpp"

#include <optional>
#include <vector>

#include <fmt/format.h>

#include "originals/find_release_file.hpp"
#include "util/files.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

constexpr std::string_view executable_name = "vantor.exe";
constexpr std::string_view trap_name = "TRAP.PIC";

}  // namespace

std::optional<SelectorInputs> selector_inputs_from(ByteView executable, ByteView trap_pic) {
  if (executable.size() < selector_exe_min_bytes || trap_pic.size() < selector_trap_bytes) return std::nullopt;
  const ByteView segment = executable.subspan(selector_segment_file_offset, selector_segment_bytes);
  const ByteView trap = trap_pic.first(selector_trap_bytes);
  return SelectorInputs{Bytes(segment.begin(), segment.end()), Bytes(trap.begin(), trap.end())};
}

std::expected<SelectorInputs, std::string> load_selector_inputs(const std::filesystem::path& folder) {
  const auto executable_path = find_release_file(folder, executable_name);
  const auto trap_path = find_release_file(folder, trap_name);
  std::vector<std::string_view> missing;
  if (!executable_path) missing.push_back(executable_name);
  if (!trap_path) missing.push_back(trap_name);
  if (!missing.empty())
    return std::unexpected(fmt::format("{} not in {}", fmt::join(missing, " and "), path_text(folder)));

  const auto executable = read_file(*executable_path);
  const auto trap_pic = read_file(*trap_path);
  std::optional<SelectorInputs> inputs;
  if (executable && trap_pic) inputs = selector_inputs_from(*executable, *trap_pic);
  if (!inputs)
    return std::unexpected(fmt::format("vantor.exe and TRAP.PIC are in {} but unreadable", path_text(folder)));
  return std::move(*inputs);
}

}  // namespace nivolt
