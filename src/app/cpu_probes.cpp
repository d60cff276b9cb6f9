/*
 * Rebuilds a computer player and its view of the round from a data-segment dump and the
 * executable, asks decide for the keys and formats the answer as text. The single-dump and the
 * folder probe follow this same sequence and collect their text in a ProbeOutput, which is printed
 * in one place at the end. run_cpu_probes picks between them, looking at the folder option first,
 * and its empty result tells the caller that no probe was asked for.
 */
#include "app/cpu_probes.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "app/console.hpp"
#include "cpu/cpu_view.hpp"
#include "cpu/decide.hpp"
#include "cpu/diagnostic_lines.hpp"
#include "originals/dumps.hpp"
#include "originals/segment_layout.hpp"
#include "util/environment.hpp"
#include "util/files.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {
namespace {

// Every probe decides from the same generator state, so one dump always gives one answer.
constexpr std::uint32_t decision_seed = 0x9E8A718F;

// Corpus dumps are taken at a moment the game runs a round with its computer player.
bool suitable_for_corpus(ByteView dump) {
  return dump.size() == segment_size && read_u16(dump, ds::in_round.offset) == 1 &&
         read_u16(dump, ds::in_menu.offset) == 0;
}

// The keys the original game held for the vantor, through its pointer to each key's flag.
std::string dos_keys(ByteView dump, std::size_t vantor) {
  VantorKeys keys{};
  for (std::size_t k = 0; k < ds::key_pointers.count; ++k) {
    // Two reads for each key: the pointer table gives the place of the key's flag within the dump,
    // and the key counts as held when the word there is not zero.
    const std::uint16_t flag_at = word_or_zero(dump, ds::key_pointers.at(vantor, k));
    keys[k] = word_or_zero(dump, flag_at) != 0;
  }
  return key_letters(keys);
}

// True when every intent is zero or the countdown stands at 1 or less; a countdown of 2 with one
// intent set gives false.
bool re_plans(const CpuPlayer& before) {
  const bool idle = std::all_of(before.intents.begin(), before.intents.end(), [](std::int16_t v) { return v == 0; });
  return idle || before.countdown <= 1;
}

// Needs exactly one intent equal to 1 and a countdown of exactly 10; two such intents, or a
// countdown of 9, give false.
bool freshly_planned(const CpuPlayer& before) {
  const auto ones = std::count(before.intents.begin(), before.intents.end(), std::int16_t{1});
  return ones == 1 && before.countdown == 10;
}

std::string folder_name(const std::filesystem::path& folder) {
  std::filesystem::path name = folder.filename();
  // A folder given as "dumps/" has an empty filename, so the name comes from its parent path,
  // which is "dumps".
  if (name.empty()) name = folder.parent_path().filename();
  return path_text(name);
}

std::string corpus_line(const std::string& corpus, const std::filesystem::path& entry, ByteView dump,
                        ByteView executable, std::size_t vantor) {
  CpuPlayer cpu = computer_player_of_dump(dump, vantor);
  // Copied before decide receives cpu, so the two planning flags describe the dump's state, while
  // the action column is read from cpu afterwards.
  const CpuPlayer before = cpu;
  const CpuView view = view_of_dump(dump, executable, vantor);
  std::uint32_t random = decision_seed;
  const ComputerDecision decision = decide(cpu, view, random);
  // Vantors count from 0 in the code and from 1 in the CSV; the difficulty word is halved, so 4 is
  // written as 2.
  return fmt::format("{},{},{},{},{},{},{},{},{},{},{},{}\n", corpus, path_text(entry.filename()), vantor + 1,
                     key_letters(decision.keys), cpu.action, re_plans(before) ? 1 : 0,
                     word_or_zero(dump, ds::cpu_action.offset), dos_keys(dump, vantor),
                     word_or_zero(dump, ds::difficulty.offset) / 2, word_or_zero(dump, ds::clock_secs.offset),
                     word_or_zero(dump, ds::fires.offset), freshly_planned(before) ? 1 : 0);
}

std::vector<std::size_t> probed_vantors(const Options& options, bool default_to_vantor_2) {
  std::vector<std::size_t> vantors;
  if (options.setup.cpu1) vantors.push_back(0);
  if (options.setup.cpu2) vantors.push_back(1);
  if (vantors.empty() && default_to_vantor_2) vantors.push_back(1);
  return vantors;
}

int print(const ProbeOutput& output) {
  write_text(stdout, output.out);
  // Flushed before the error text, so the two keep their order when both streams end in one place.
  std::fflush(stdout);
  write_text(stderr, output.err);
  return output.status;
}

}  // namespace

ProbeOutput cpu_probe(const std::filesystem::path& dump_path, ByteView executable,
                      const std::vector<std::size_t>& vantors, bool view_lines) {
  const auto dump = read_dump(dump_path);
  if (!dump) return {4, "", dump.error() + "\n"};
  ProbeOutput output;
  for (const std::size_t vantor : vantors) {
    CpuPlayer cpu = computer_player_of_dump(dump->bytes, vantor);
    const CpuView view = view_of_dump(dump->bytes, executable, vantor);
    if (view_lines) output.out += view_line(view, vantor) + "\n";
    // Seeded again for each vantor, so the second answer does not depend on the random numbers the
    // first one used.
    std::uint32_t random = decision_seed;
    const ComputerDecision decision = decide(cpu, view, random);
    output.out += cpu_line(cpu, decision.keys) + "\n";
  }
  return output;
}

ProbeOutput cpu_corpus(const std::filesystem::path& folder, ByteView executable,
                       const std::vector<std::size_t>& vantors) {
  const auto entries = list_dumps(folder);
  if (!entries) return {4, "", entries.error() + "\n"};
  const std::string corpus = folder_name(folder);
  ProbeOutput output;
  for (const std::string& note : entries->notes) output.err += note + "\n";
  for (const std::filesystem::path& entry : entries->dumps) {
    const auto bytes = read_file(entry);
    // An unreadable or unsuitable dump is passed over without a note, and the status stays 0.
    if (!bytes || !suitable_for_corpus(*bytes)) continue;
    for (const std::size_t vantor : vantors) output.out += corpus_line(corpus, entry, *bytes, executable, vantor);
  }
  return output;
}

std::optional<int> run_cpu_probes(const Options& options, const Bytes& executable, const RoundSetup&) {
  if (options.cpu_corpus)
    return print(cpu_corpus(utf8_path(*options.cpu_corpus), executable, probed_vantors(options, false)));
  if (options.cpu_probe) {
    const bool view_lines = environment_variable("NIVOLT_CPU_VIEW").has_value();
    return print(cpu_probe(utf8_path(*options.cpu_probe), executable, probed_vantors(options, true), view_lines));
  }
  return std::nullopt;
}

}  // namespace nivolt
