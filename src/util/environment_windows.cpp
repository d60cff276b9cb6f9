#include "util/environment.hpp"

#include <cstdlib>
#include <string_view>

#include "util/utf16.hpp"

namespace nivolt {

std::optional<std::string> environment_variable(const char* name) {
  const std::wstring wide_name = utf16_from_utf8(name);
  const wchar_t* value = ::_wgetenv(wide_name.c_str());
  if (value == nullptr) return std::nullopt;
  // A value that is not valid UTF-16 keeps its valid parts; the rest become U+FFFD.
  return utf8_from_utf16_lossy(value);
}

}  // namespace nivolt
