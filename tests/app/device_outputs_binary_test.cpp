// Outputs named after the system's null device are written into it, in place: no temporary is
// made beside it and nothing is renamed over it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sandbox/sandbox.hpp"
#include "test_support/file_size_limit.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"

namespace nivolt {
namespace {

#ifdef _WIN32
// Windows knows the device by several spellings: in either case, and by its full device path
// \\.\NUL. Each must be recognised as the device.
const std::vector<std::string> null_devices = {"NUL", "nul", "\\\\.\\NUL"};
#else
const std::vector<std::string> null_devices = {"/dev/null"};
#endif

TEST(DeviceOutputs, EveryKindOfOutputGoesIntoTheNullDevice) {
  TempDir game;
  TempDir work;
  ASSERT_TRUE(sandbox::write_game(game.path()));
  // A bare name such as NUL resolves against the working folder, so a temporary made beside it
  // would show up in this empty folder.
  const ProgramEnvironment in_work{.changes = {}, .working_folder = work.path()};
  for (const std::string& device : null_devices) {
    SCOPED_TRACE(device);
    const std::vector<std::string> game_args = {"--assets", game.path().string(), "--no-verify"};
    // Within one run several outputs name the same device, so writing one must not get in the way
    // of the next.
    const std::vector<std::vector<std::string>> runs = {
        {"--scene", "setup", "--shot", device, "--state", device},
        {"--scene", "round", "--frame", "60", "--trace", device, "--state-every", "26", device, "--shot", device,
         "--sound-dump", device},
    };
    // Taken by value, because the game's arguments are put in front of each list.
    for (std::vector<std::string> args : runs) {
      args.insert(args.begin(), game_args.begin(), game_args.end());
      const ProgramRun run = run_nivolt(args, in_work);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
    }
    EXPECT_TRUE(test::folder_names(work.path()).empty()) << "no temporary beside the device";
  }
}

}  // namespace
}  // namespace nivolt
