#pragma once
// What starting a child process needs from the system (see run_program.hpp).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "test_support/run_program.hpp"

namespace nivolt {

// This process's environment as (name, value) pairs.
std::vector<std::pair<std::string, std::string>> current_environment();

// The form of a variable's name under which two names are the same variable.
std::string variable_key(const std::string& name);

// Starts the program with the arguments, the "NAME=value" environment and the
// working folder (empty: this one), no input, and collects its output and status.
ProgramRun start_and_wait(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment, const std::filesystem::path& working_folder);

#ifdef _WIN32
// The same with arguments as UTF-16, which may hold what UTF-8 cannot (an unpaired surrogate).
ProgramRun start_and_wait(const std::string& program, const std::vector<std::wstring>& args,
                          const std::vector<std::string>& environment, const std::filesystem::path& working_folder);

// Starts the program with its standard output and error on a console, as from a command prompt,
// and waits for its end; `out` is what the console then shows (see run_program.hpp).
ProgramRun start_on_console(const std::string& program, const std::vector<std::wstring>& args);
#endif

// A program running in the background, its output going to files.
struct BackgroundProgram {
  std::uint32_t id = 0;      // the process id
  std::intptr_t handle = 0;  // Windows: the process's handle
  bool ended = false;
  int status = -1;  // once ended: the exit status, or -1 when the program did not exit normally
};

// Starts the program as start_and_wait does, with its output going to the files `out` and `err`.
// On failure the program has `ended`.
BackgroundProgram start_in_background(const std::string& program, const std::vector<std::string>& args,
                                      const std::vector<std::string>& environment,
                                      const std::filesystem::path& working_folder, const std::filesystem::path& out,
                                      const std::filesystem::path& err);

// Whether the program still runs; notes its status once it has ended.
bool still_running(BackgroundProgram& program);

// Asks the program to quit, as closing its window would: a TERM signal on POSIX systems, a
// Ctrl+C on Windows (SDL turns either into a quit).
void ask_to_quit(const BackgroundProgram& program);

// Ends the program at once.
void kill_program(const BackgroundProgram& program);

// Waits for the program's end and notes its status.
void wait_for_end(BackgroundProgram& program);

// A program started in the background with its output going to files of its own.
struct BackgroundRun {
  BackgroundProgram program;
  std::filesystem::path out;
  std::filesystem::path err;
};

// Starts the program as run_program would (nivolt with the environment run_nivolt gives it),
// its output going to files in `folder`, named after `name`.
BackgroundRun start_program_in_background(const std::string& program, const std::vector<std::string>& args,
                                          const ProgramEnvironment& environment, const std::filesystem::path& folder,
                                          const std::string& name);
BackgroundRun start_nivolt_in_background(const std::vector<std::string>& args, ProgramEnvironment environment,
                                         const std::filesystem::path& folder, const std::string& name);

// Waits at most `limit` for the program's end, then kills it; what it printed and its status.
ProgramRun wait_for_run(BackgroundRun& run, std::chrono::milliseconds limit);

}  // namespace nivolt
