#pragma once
// The art of the sandbox intro's scene, shared by the title picture and the intro program's
// frame records: the title in its three states and the moving figures.

#include <cstdint>

#include "sandbox/canvas.hpp"

namespace nivolt::sandbox {

// The hangar's sign: blank in the title; "SET" and then "GO!" once both vantors are inside.
enum class HangarSign { Blank, Set, Go };

// The whole 320 x 200 title picture.
Canvas intro_title_canvas(HangarSign sign);

// A vantor climbing out of its crevasse: 72 x 34 pixels, clear around the figure (mask from
// the clear pixels). Vantor 1 wears magenta and faces right, vantor 2 cyan and faces left.
Canvas intro_vantor(int vantor);
// The snow kicked up at a vantor's feet, 48 x 4, in two puffs; puff 2 is the settled snow.
Canvas intro_snow_puff(int puff);
// The hopping snowman, 44 x 35 on snow, its arms in pose 0..2.
Canvas intro_snowman(int pose);
// The seal with its ball, 56 x 33 on snow, the ball at height 0..2.
Canvas intro_seal(int pose);

}  // namespace nivolt::sandbox
