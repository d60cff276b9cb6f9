#pragma once
// Long texts a run writes (the trace, the state lines), handed to the file in large pieces as
// they grow instead of being held whole until the end. The pieces go to a temporary beside the
// target, renamed into place when the run finishes, so the file still appears whole or not at
// all. Where that cannot be done from the start (a target that is no regular file, such as a
// terminal or a pipe, or a folder that does not exist yet), the text is kept and written whole
// at the end, exactly when and how it would have been without streaming.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "util/files.hpp"

namespace nivolt {

struct StreamedText {
  std::filesystem::path path;
  std::string text;                // what has not gone to the file yet
  std::optional<OutputFile> file;  // none: the whole text is written at the end
};

// Opens the temporary when the target is a regular file or does not exist yet.
StreamedText start_streamed_text(const std::filesystem::path& path);

// Hands `text` to the file once it holds a large piece. After a failed write the rest is
// dropped: the failure is what `finish_streamed_text` reports.
void pass_on(StreamedText& streamed);

// Writes what is left and puts the file in place; "{path}: {error}" when any step failed.
std::expected<void, std::string> finish_streamed_text(StreamedText& streamed);

}  // namespace nivolt
