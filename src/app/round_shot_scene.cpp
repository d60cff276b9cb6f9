#include "app/round_shot_scene.hpp"

#include <cstdio>

#include <fmt/format.h>

#include "originals/executable_image.hpp"
#include "render/surround.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

constexpr int round_error_status = 6;

std::optional<std::filesystem::path> as_path(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return utf8_path(*text);
}

}  // namespace

RoundShotRequest round_shot_request(const Options& options, const std::filesystem::path& originals_folder) {
  RoundShotRequest request;
  request.executable = originals_folder / executable_name;
  request.dump = utf8_path(options.ds.value_or(""));
  request.shot = as_path(options.shot);
  request.json = as_path(options.state);
  request.objects = true;
  request.vantors = true;
  request.check = options.check;
  request.views = options.both ? 2 : 1;
  if (request.shot) request.surround = load_surround(originals_folder);
  return request;
}

int run_round_shot_scene(const Options& options, const std::filesystem::path& originals_folder) {
  const auto lines = round_shot(round_shot_request(options, originals_folder));
  if (!lines) {
    fmt::print(stderr, "{}\n", lines.error());
    return round_error_status;
  }
  for (const std::string& line : *lines) fmt::print("{}\n", line);
  return 0;
}

}  // namespace nivolt
