#pragma once
// The sandbox game's vantor.exe, generated once per test run and shared by every test.

#include "sandbox/sandbox.hpp"
#include "util/bytes.hpp"

namespace nivolt {

inline const Bytes& sandbox_exe() {
  static const Bytes image = sandbox::make_vantor_exe();
  return image;
}

}  // namespace nivolt
