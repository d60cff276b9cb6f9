#pragma once
// What starting a child process needs from the system (see run_program.hpp).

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

}  // namespace nivolt
