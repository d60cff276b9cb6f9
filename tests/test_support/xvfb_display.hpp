#pragma once
// The part of a test's shell script that gives it a virtual X display of its own.

namespace nivolt {

// Starts Xvfb, stopped when the script exits, and points DISPLAY at it. The script exits 90
// when no display came up.
inline constexpr char xvfb_display_script[] = R"sh(
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp > display.txt 2>/dev/null &
xserver=$!
trap 'kill $xserver 2>/dev/null' EXIT
for i in $(seq 200); do [ -s display.txt ] && break; sleep 0.05; done
[ -s display.txt ] || { echo "no X display"; exit 90; }
export DISPLAY=:$(cat display.txt)
unset SDL_VIDEODRIVER
)sh";

}  // namespace nivolt
