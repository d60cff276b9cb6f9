#pragma once
// The round scene drawn straight from a data-segment dump of the running game: the views this
// program would draw for exactly that state, as a picture, a one-line JSON summary, and a check
// of each view against the strip the game itself had drawn. No round state is involved.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "render/surround.hpp"
#include "util/bytes.hpp"

namespace nivolt {

struct RoundShotRequest {
  std::optional<std::filesystem::path> shot;  // BMP, or PNG for a name ending in .png
  std::optional<std::filesystem::path> json;
  bool objects = true;
  bool vantors = true;
  bool check = false;
  int views = 1;                     // 2 adds the second player's view
  std::optional<Surround> surround;  // the play screen behind the shot's views; black without one
};

// Draws from vantor.exe and a dump of at least 65,536 bytes. Lines for standard output, or the
// one error text; on an error nothing else is printed.
std::expected<std::vector<std::string>, std::string> round_shot(const RoundShotRequest& request, ByteView executable,
                                                                ByteView dump);

}  // namespace nivolt
