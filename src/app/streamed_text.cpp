#include "app/streamed_text.hpp"

#include <system_error>
#include <utility>

namespace nivolt {

namespace {

// Large enough that the writes are few, small enough to stay in the processor's cache between
// being put together and being copied to the file.
constexpr std::size_t piece_bytes = std::size_t{256} << 10;

bool regular_or_missing(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  return std::filesystem::is_regular_file(status) || status.type() == std::filesystem::file_type::not_found;
}

}  // namespace

StreamedText start_streamed_text(const std::filesystem::path& path) {
  StreamedText streamed{.path = path, .text = {}, .file = {}};
  if (!regular_or_missing(path)) return streamed;
  auto file = open_output_file(path);
  if (!file) return streamed;
  streamed.file = std::move(*file);
  streamed.text.reserve(piece_bytes + (piece_bytes >> 2));
  return streamed;
}

void pass_on(StreamedText& streamed) {
  if (!streamed.file || streamed.text.size() < piece_bytes) return;
  write_output_file(*streamed.file, streamed.text);
  streamed.text.clear();
}

std::expected<void, std::string> finish_streamed_text(StreamedText& streamed) {
  if (!streamed.file) return write_file(streamed.path, streamed.text);
  write_output_file(*streamed.file, streamed.text);
  streamed.text.clear();
  return commit_output_file(*streamed.file);
}

}  // namespace nivolt
