#pragma once
// The sandbox game's vantor.exe, generated once per test run and shared by every test, and its
// data segment.

#include "sandbox/sandbox.hpp"
#include "util/bytes.hpp"

namespace nivolt {

inline const Bytes& sandbox_exe() {
  static const Bytes image = sandbox::make_vantor_exe();
  return image;
}

inline ByteView sandbox_segment() { return ByteView(sandbox_exe()).subspan(1'024, 65'536); }

}  // namespace nivolt
