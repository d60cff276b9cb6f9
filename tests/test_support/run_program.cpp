/*
 * Builds the environment for a child program, starts it through the system's process functions and
 * hands back its output and status. Runs either block until the program ends, stop it once a given
 * text has appeared, or go on in the background until someone waits for them. The timed waits poll
 * the program and re-read its output files, and the waits that give up kill it and then still wait
 * for its end, so that the status is noted.
 */
#include "test_support/run_program.hpp"

#include <thread>

#include "test_support/process.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {

namespace {

// Variables are keyed by variable_key but keep their spelling, so where case is ignored, a change
// to "PATH" replaces an inherited "Path" instead of adding a second one. A change without a value
// removes the variable.
std::vector<std::string> child_environment(const ProgramEnvironment& environment) {
  std::map<std::string, std::pair<std::string, std::string>> variables;
  for (auto& [name, value] : current_environment()) variables[variable_key(name)] = {name, value};
  for (const auto& [name, value] : environment.changes) {
    if (value) {
      variables[variable_key(name)] = {name, *value};
    } else {
      variables.erase(variable_key(name));
    }
  }
  std::vector<std::string> lines;
  for (const auto& [key, variable] : variables) lines.push_back(variable.first + "=" + variable.second);
  return lines;
}

// The variables every run of nivolt gets unless the test says otherwise: no installed copy
// of the user's is ever found, and no display.
ProgramEnvironment nivolt_environment(ProgramEnvironment environment) {
  // try_emplace leaves a name the test has set itself untouched; nullopt removes the variable from
  // the child.
  environment.changes.try_emplace("APPDATA", std::nullopt);
  environment.changes.try_emplace("HOME", "/nonexistent-nivolt-test-home");
  environment.changes.try_emplace("SDL_VIDEODRIVER", std::nullopt);
  environment.changes.try_emplace("DISPLAY", std::nullopt);
  environment.changes.try_emplace("WAYLAND_DISPLAY", std::nullopt);
  return environment;
}

// A file that cannot be read counts as empty, so output not there yet looks like no output.
std::string file_text(const std::filesystem::path& path) {
  const auto bytes = read_file(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Lets the program run while `keep_waiting` holds, for at most `limit`.
template <typename Condition>
void wait_while(BackgroundProgram& program, std::chrono::milliseconds limit, Condition keep_waiting) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // The program's state is checked first, so a wait ends soon after the program does, within about
  // one 50 ms pause.
  while (still_running(program) && keep_waiting() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const ProgramEnvironment& environment) {
  return start_and_wait(program, args, child_environment(environment), environment.working_folder);
}

ProgramRun run_until(const std::string& program, const std::vector<std::string>& args,
                     const ProgramEnvironment& environment, const std::string& wait_for,
                     std::chrono::milliseconds linger) {
  const TempDir output;
  const auto out = output.path() / "out.txt";
  const auto err = output.path() / "err.txt";
  BackgroundProgram running =
      start_in_background(program, args, child_environment(environment), environment.working_folder, out, err);
  // Goes on after a minute even if the text never came; the caller sees that from the output. An
  // empty `wait_for` is found at once.
  wait_while(running, std::chrono::minutes(1), [&] { return file_text(out).find(wait_for) == std::string::npos; });
  wait_while(running, linger, [] { return true; });
  ask_to_quit(running);
  // Ten seconds to quit by itself, then it is killed. For a program that has already ended, the
  // kill does nothing and its own status stays.
  wait_while(running, std::chrono::seconds(10), [] { return true; });
  kill_program(running);
  wait_for_end(running);
  // The files are read after the program's end, so its last output is included.
  return ProgramRun{.out = file_text(out), .err = file_text(err), .status = running.status};
}

ProgramRun run_nivolt(const std::vector<std::string>& args, ProgramEnvironment environment) {
  return run_program(NIVOLT_BINARY, args, nivolt_environment(std::move(environment)));
}

#ifdef _WIN32
ProgramRun run_nivolt_wide(const std::vector<std::wstring>& args, ProgramEnvironment environment) {
  environment = nivolt_environment(std::move(environment));
  return start_and_wait(NIVOLT_BINARY, args, child_environment(environment), environment.working_folder);
}

// Takes no changes to the environment: nivolt gets this process's variables here, without the
// defaults of the other nivolt runs.
ProgramRun run_nivolt_on_console(const std::vector<std::wstring>& args) {
  return start_on_console(NIVOLT_BINARY, args);
}
#endif

BackgroundRun start_program_in_background(const std::string& program, const std::vector<std::string>& args,
                                          const ProgramEnvironment& environment, const std::filesystem::path& folder,
                                          const std::string& name) {
  BackgroundRun run;
  // The name "host" gives host.out and host.err, so runs that share a folder need different names.
  run.out = folder / (name + ".out");
  run.err = folder / (name + ".err");
  run.program =
      start_in_background(program, args, child_environment(environment), environment.working_folder, run.out, run.err);
  return run;
}

BackgroundRun start_nivolt_in_background(const std::vector<std::string>& args, ProgramEnvironment environment,
                                         const std::filesystem::path& folder, const std::string& name) {
  return start_program_in_background(NIVOLT_BINARY, args, nivolt_environment(std::move(environment)), folder, name);
}

ProgramRun wait_for_run(BackgroundRun& run, std::chrono::milliseconds limit) {
  wait_while(run.program, limit, [] { return true; });
  // A killed program reports -1 on POSIX systems and 1 on Windows.
  if (still_running(run.program)) kill_program(run.program);
  wait_for_end(run.program);
  return ProgramRun{.out = file_text(run.out), .err = file_text(run.err), .status = run.program.status};
}

}  // namespace nivolt
