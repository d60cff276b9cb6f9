/*
 * Loads the executable and TRAP.PIC for the selector, and the play screen for the rounds.
 * load_selector_files does the selector's work and tells absent files from unusable ones in its
 * error, and load_selector_inputs passes that error on and keeps only the inputs. load_surround
 * reports no reason for a failure, only none.
 */
#include "frontend/game_files.hpp"

#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "originals/executable_image.hpp"
#include "originals/find_release_file.hpp"
#include "render/surround.hpp"
#include "util/files.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

constexpr std::string_view trap_name = "TRAP.PIC";

// A file that cannot be read and a picture that cannot be used both give none, so load_surround
// falls back in either case.
std::optional<Surround> surround_from_file(const std::filesystem::path& path) {
  const auto bytes = read_file(path);
  if (!bytes) return std::nullopt;
  return surround_from_picture(*bytes);
}

}  // namespace

std::expected<SelectorFiles, std::string> load_selector_files(const std::filesystem::path& folder,
                                                              std::optional<Bytes> executable) {
  bool executable_missing = false;
  if (!executable) {
    auto loaded = load_executable_image(folder);
    if (loaded) {
      executable = std::move(*loaded);
    } else {
      // Any other failure leaves the executable empty without listing it as missing, so it ends in
      // the "unreadable" error below.
      executable_missing = loaded.error().missing;
    }
  }
  const auto trap_path = find_release_file(folder, trap_name);
  std::vector<std::string_view> missing;
  if (executable_missing) missing.push_back(executable_name);
  if (!trap_path) missing.push_back(trap_name);
  if (!missing.empty())
    return std::unexpected(fmt::format("{} not in {}", fmt::join(missing, " and "), path_text(folder)));

  // The return above has already dealt with an absent TRAP.PIC, so trap_path holds a value here.
  const auto trap_pic = read_file(*trap_path);
  std::optional<SelectorInputs> inputs;
  // The inputs are set only when both files were read, so once they exist the executable can be
  // dereferenced in the return below.
  if (executable && trap_pic) inputs = selector_inputs_from(*executable, *trap_pic);
  if (!inputs)
    return std::unexpected(fmt::format("vantor.exe and TRAP.PIC are in {} but unreadable", path_text(folder)));
  return SelectorFiles{std::move(*executable), std::move(*inputs)};
}

std::expected<SelectorInputs, std::string> load_selector_inputs(const std::filesystem::path& folder,
                                                                std::optional<Bytes> executable) {
  auto files = load_selector_files(folder, std::move(executable));
  if (!files) return std::unexpected(std::move(files.error()));
  return std::move(files->inputs);
}

std::optional<Surround> load_surround(const std::optional<std::filesystem::path>& originals_folder,
                                      const std::optional<std::filesystem::path>& source_dir) {
  if (originals_folder) {
    if (auto surround = surround_from_file(*originals_folder / play_screen_file_name)) return surround;
  }
  if (!source_dir) return std::nullopt;
  return surround_from_file(development_originals_dir(*source_dir) / play_screen_file_name);
}

}  // namespace nivolt
