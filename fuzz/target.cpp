// Every libFuzzer target: the program fuzz_NAME runs the unit NAME. With NIVOLT_FUZZ_SEEDS set
// to a folder, the target writes its unit's seed inputs there, and its dictionary beside the
// folder, and exits.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "fuzz/units.hpp"
#include "util/files.hpp"

namespace {

const nivolt::fuzz::FuzzUnit* unit = nullptr;

// A libFuzzer dictionary line: the word in double quotes, with bytes outside plain text escaped.
std::string dictionary_line(std::string_view word) {
  std::string line = "\"";
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
      line += fmt::format("\\x{:02X}", byte);
    } else {
      line += c;
    }
  }
  return line + "\"\n";
}

int write_seeds(const std::filesystem::path& folder) {
  if (auto made = nivolt::create_folders(folder); !made) {
    std::fprintf(stderr, "%s\n", made.error().c_str());
    return 1;
  }
  int n = 0;
  for (const nivolt::Bytes& seed : unit->seeds()) {
    if (auto written = nivolt::write_file(folder / fmt::format("seed-{:03}", n++), seed); !written) {
      std::fprintf(stderr, "%s\n", written.error().c_str());
      return 1;
    }
  }
  std::string dictionary;
  for (const std::string& word : unit->dictionary()) dictionary += dictionary_line(word);
  std::filesystem::path dictionary_path = folder;
  dictionary_path += ".dict";
  if (auto written = nivolt::write_file(dictionary_path, dictionary); !written) {
    std::fprintf(stderr, "%s\n", written.error().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

// A freed block normally waits in a 256 MB quarantine before its memory is used again, so every
// execution would fault in fresh pages for its copies of the sandbox image; a 16 MB one still
// holds the blocks of the last few executions and makes an execution several times faster.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::string program = *argc > 0 ? std::filesystem::path((*argv)[0]).filename().string() : "";
  const std::string_view prefix = "fuzz_";
  if (program.starts_with(prefix)) unit = nivolt::fuzz::find_fuzz_unit(std::string_view(program).substr(prefix.size()));
  if (unit == nullptr) {
    std::fprintf(stderr, "%s: no fuzz unit of that name (fuzz_NAME runs the unit NAME)\n", program.c_str());
    std::exit(1);
  }
  if (const char* seeds = std::getenv("NIVOLT_FUZZ_SEEDS")) std::exit(write_seeds(seeds));
  // Builds the sandbox bases now, so their cost is not counted against the first input's time.
  unit->run({});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  unit->run(nivolt::ByteView(data, size));
  return 0;
}
