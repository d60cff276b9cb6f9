#pragma once
// The play screen around the two views, built once per round from TRAP.PIC: the picture
// decoded to colour indexes with both view windows cleared to colour 1.

#include <filesystem>
#include <optional>

#include "originals/data_dir.hpp"
#include "util/bytes.hpp"

namespace nivolt {

inline constexpr char play_screen_file_name[] = "TRAP.PIC";

// 320 x 200 colour indexes, top row first; absent when the picture is too short.
std::optional<Bytes> surround_from_picture(ByteView picture);

// TRAP.PIC from the originals folder this run resolved (or, with none, from the development
// checkout beside `source_dir`), falling back once to the development checkout when the first
// is unusable. Every round and round picture gets its play screen from here.
std::optional<Bytes> load_surround(const std::optional<std::filesystem::path>& originals_folder,
                                   const std::filesystem::path& source_dir = built_in_source_dir());

}  // namespace nivolt
