#pragma once
// The fuzzing units: each takes one input of any bytes and drives one of the program's readers
// with it. The fuzz targets run them under libFuzzer; the test suite replays the kept findings
// and the seeds through the same functions.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/bytes.hpp"

namespace nivolt::fuzz {

struct FuzzUnit {
  std::string_view name;
  void (*run)(ByteView input);
  std::vector<Bytes> (*seeds)();
  std::vector<std::string> (*dictionary)();  // libFuzzer dictionary entries, unquoted
};

std::span<const FuzzUnit> fuzz_units();
const FuzzUnit* find_fuzz_unit(std::string_view name);

// The units, one per reader.
void run_image(ByteView input);
void run_image_cpu(ByteView input);
void run_dump(ByteView input);
void run_intro(ByteView input);
void run_script(ByteView input);
void run_demo(ByteView input);
void run_command_line(ByteView input);
void run_play_screen(ByteView input);
void run_install(ByteView input);
void run_net_messages(ByteView input);
void run_handshake(ByteView input);
void run_settings(ByteView input);

std::vector<Bytes> image_seeds();
std::vector<Bytes> image_cpu_seeds();
std::vector<Bytes> dump_seeds();
std::vector<Bytes> intro_seeds();
std::vector<Bytes> script_seeds();
std::vector<Bytes> demo_seeds();
std::vector<Bytes> command_line_seeds();
std::vector<Bytes> play_screen_seeds();
std::vector<Bytes> install_seeds();
std::vector<Bytes> net_messages_seeds();
std::vector<Bytes> handshake_seeds();
std::vector<Bytes> settings_seeds();

std::vector<std::string> no_dictionary();
std::vector<std::string> script_dictionary();
std::vector<std::string> command_line_dictionary();
std::vector<std::string> settings_dictionary();

}  // namespace nivolt::fuzz
