/*
 * Sets up the standard streams, reads the arguments, passes on the platform's message box if there
 * is one, and returns run_startup's status, or 2 for bad arguments.
 */
#include <cstdio>

#include "app/arguments.hpp"
#include "app/console.hpp"
#include "app/startup.hpp"
#include "frontend/platform.hpp"

int main(int argc, char** argv) {
  nivolt::prepare_standard_streams();
  const auto args = nivolt::program_arguments(argc, argv);
  if (!args) {
    nivolt::print_text(stderr, "nivolt: {}\n", args.error());
    return 2;
  }
  const nivolt::Platform platform = nivolt::sdl_platform();
  if (platform.message_box != nullptr) nivolt::set_message_box_shower(platform.message_box);
  return nivolt::run_startup(*args, platform);
}
