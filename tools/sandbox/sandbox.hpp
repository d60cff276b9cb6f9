#pragma once
// The sandbox game: a complete synthetic game folder of our own, built in memory.

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "util/bytes.hpp"

namespace nivolt::sandbox {

struct GameFile {
  std::string name;
  Bytes bytes;
};

// The nine files of the game, in the order the release table lists them.
std::vector<GameFile> make_game();

std::expected<void, std::string> write_game(const std::filesystem::path& folder);

}  // namespace nivolt::sandbox
