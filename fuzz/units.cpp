/*
 * Ties each unit's name to its run, seed and dictionary functions in one constant table. Callers
 * either walk the whole table or look up one entry by name, then call through its pointers.
 */
#include "fuzz/units.hpp"

#include <algorithm>
#include <array>

namespace nivolt::fuzz {

namespace {

// The names and their order are those of fuzz/targets.txt, which the build and scripts/fuzz read.
const std::array units = {
    FuzzUnit{"image", run_image, image_seeds, no_dictionary},
    FuzzUnit{"image_cpu", run_image_cpu, image_cpu_seeds, no_dictionary},
    FuzzUnit{"dump", run_dump, dump_seeds, no_dictionary},
    FuzzUnit{"intro", run_intro, intro_seeds, no_dictionary},
    FuzzUnit{"script", run_script, script_seeds, script_dictionary},
    FuzzUnit{"demo", run_demo, demo_seeds, no_dictionary},
    FuzzUnit{"command_line", run_command_line, command_line_seeds, command_line_dictionary},
    FuzzUnit{"play_screen", run_play_screen, play_screen_seeds, no_dictionary},
    FuzzUnit{"install", run_install, install_seeds, no_dictionary},
    FuzzUnit{"net_messages", run_net_messages, net_messages_seeds, no_dictionary},
    FuzzUnit{"handshake", run_handshake, handshake_seeds, no_dictionary},
    FuzzUnit{"settings", run_settings, settings_seeds, settings_dictionary},
};

}  // namespace

// The span points into the static table, so it stays valid after the call.
std::span<const FuzzUnit> fuzz_units() { return units; }

// The name must match exactly, case included; an unknown one gives nullptr, which the caller has
// to check before using the entry.
const FuzzUnit* find_fuzz_unit(std::string_view name) {
  const auto found = std::ranges::find(units, name, &FuzzUnit::name);
  return found == units.end() ? nullptr : &*found;
}

}  // namespace nivolt::fuzz
