#pragma once
// Environment variables as UTF-8 text (read through the wide calls on Windows).

#include <optional>
#include <string>

namespace nivolt {

// The variable's value; none when it is not set. An empty value counts as set.
std::optional<std::string> environment_variable(const char* name);

}  // namespace nivolt
