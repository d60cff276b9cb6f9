#pragma once
// The pictures the scenes read from the game folder: the selector's inputs and the play screen.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "originals/data_dir.hpp"
#include "render/selector_inputs.hpp"
#include "render/surround.hpp"
#include "util/bytes.hpp"

namespace nivolt {

inline constexpr char play_screen_file_name[] = "TRAP.PIC";

// The selector's inputs, and vantor.exe whole for the rounds played after it.
struct SelectorFiles {
  Bytes executable;
  SelectorInputs inputs;
};

// Reads vantor.exe (unless the run has read it already) and TRAP.PIC from the folder. Errors:
// "{names} not in {folder}" when files are missing ("vantor.exe", "TRAP.PIC" or "vantor.exe and
// TRAP.PIC"), and "vantor.exe and TRAP.PIC are in {folder} but unreadable" when both are there
// but one cannot be read or is too short.
std::expected<SelectorFiles, std::string> load_selector_files(const std::filesystem::path& folder,
                                                              std::optional<Bytes> executable = std::nullopt);
std::expected<SelectorInputs, std::string> load_selector_inputs(const std::filesystem::path& folder,
                                                                std::optional<Bytes> executable = std::nullopt);

// TRAP.PIC from the originals folder this run resolved (or, with none, from the development
// checkout beside `source_dir`), falling back once to the development checkout when the first
// is unusable; without a source folder only the originals folder counts. Every round and round
// picture gets its play screen from here.
std::optional<Surround> load_surround(const std::optional<std::filesystem::path>& originals_folder,
                                      const std::optional<std::filesystem::path>& source_dir = built_in_source_dir());

}  // namespace nivolt
