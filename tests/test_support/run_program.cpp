#include "test_support/run_program.hpp"

#include "test_support/process.hpp"

namespace nivolt {

namespace {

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

}  // namespace

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const ProgramEnvironment& environment) {
  return start_and_wait(program, args, child_environment(environment), environment.working_folder);
}

ProgramRun run_nivolt(const std::vector<std::string>& args, ProgramEnvironment environment) {
  environment.changes.try_emplace("APPDATA", std::nullopt);
  environment.changes.try_emplace("HOME", "/nonexistent-nivolt-test-home");
  environment.changes.try_emplace("SDL_VIDEODRIVER", std::nullopt);
  environment.changes.try_emplace("DISPLAY", std::nullopt);
  environment.changes.try_emplace("WAYLAND_DISPLAY", std::nullopt);
  return run_program(NIVOLT_BINARY, args, environment);
}

}  // namespace nivolt
