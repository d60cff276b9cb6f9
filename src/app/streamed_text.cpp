#include "app/streamed_text.hpp"

#include <utility>

#include "util/native_file.hpp"

namespace nivolt {

namespace {

// Large enough that the writes are few, small enough to stay in the processor's cache between
// being put together and being copied to the file.
constexpr std::size_t piece_bytes = std::size_t{256} << 10;

bool regular_or_missing(const std::filesystem::path& path) {
  const FileLook look = look_at(path);
  return look.kind == FileKind::regular || (look.kind == FileKind::missing && look.error == 0);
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
