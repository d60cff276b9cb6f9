#pragma once
// Runs a built program (nivolt itself, by default) as a child process and
// returns what it printed and its exit status.

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nivolt {

struct ProgramRun {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or -1 when the program did not exit normally
};

struct ProgramEnvironment {
  // Variables set for the child (a value of nullopt removes the variable).
  std::map<std::string, std::optional<std::string>> changes;
  // The child's working folder; the test's own when empty.
  std::filesystem::path working_folder;
};

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const ProgramEnvironment& environment = {});

// Runs the program in the background until it prints `wait_for` (or ends, or a minute has
// passed), lets it run `linger` more, then asks it to quit as closing its window would; one
// still running ten seconds later is killed, so a test never hangs.
ProgramRun run_until(const std::string& program, const std::vector<std::string>& args,
                     const ProgramEnvironment& environment, const std::string& wait_for,
                     std::chrono::milliseconds linger);

// nivolt with the given arguments, with HOME and APPDATA pointing at `home`
// (so no installed copy of the user's is ever found) unless the environment says otherwise.
ProgramRun run_nivolt(const std::vector<std::string>& args, ProgramEnvironment environment = {});

#ifdef _WIN32
// The same with arguments as UTF-16, which may hold what UTF-8 cannot (an unpaired surrogate).
ProgramRun run_nivolt_wide(const std::vector<std::wstring>& args, ProgramEnvironment environment = {});

// nivolt with its standard output and error on a console of its own (one without a window), as
// when it is started from a command prompt. `out` is what the console shows: its rows up to the
// cursor as UTF-8, trailing blanks dropped, each ended by a line feed; `err` stays empty.
ProgramRun run_nivolt_on_console(const std::vector<std::wstring>& args);
#endif

}  // namespace nivolt
