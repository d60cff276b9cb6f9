#pragma once
// Reading the main executable, vantor.exe, whole as a byte image. It is never run.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "util/bytes.hpp"

namespace nivolt {

inline constexpr std::string_view executable_name = "vantor.exe";

struct ImageLoadError {
  // No regular file under the name (or its upper-case form): the caller reports the
  // game as not found, naming the originals folder among the places looked in.
  bool missing = false;
  std::filesystem::path path;  // the path tried (or the one that failed to read)
  std::string error;           // the operating system's description of why it gave no bytes
};

// Reads vantor.exe (or VANTOR.EXE, as the verifier accepts) from the originals folder.
std::expected<Bytes, ImageLoadError> load_executable_image(const std::filesystem::path& originals_folder);

// "{path}: {error}", as a failed read of any file is worded.
std::string image_error_text(const ImageLoadError& failure);

// "{path}: {error}  (data: {source})", the headless modes' wording of an unreadable image.
std::string image_read_error_text(const ImageLoadError& failure, std::string_view source);

}  // namespace nivolt
