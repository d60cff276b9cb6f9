#include "sandbox/sandbox.hpp"

#include "util/files.hpp"

namespace nivolt::sandbox {

std::vector<GameFile> make_game() { return {}; }

std::expected<void, std::string> write_game(const std::filesystem::path& folder) {
  if (auto made = create_folders(folder); !made) return made;
  for (const GameFile& file : make_game()) {
    if (auto written = write_file(folder / file.name, file.bytes); !written) return written;
  }
  return {};
}

}  // namespace nivolt::sandbox
