// The speaker's music and noises: the note table, the background tune, one effect script for each
// sound the engine asks for, and the resume level that lets them be heard.
//
// A script is a string of two-byte events, an event byte (low four bits the kind, high four bits a
// parameter) and its argument. Kinds 1..12 play that note of the table, raised by the parameter's
// number of octaves; 0 rests; 13 switches legato, tempo or the length of a slide step; 14 sounds one
// slide step, a pitch off the table; 15 ends the script. There is no jump: the background tune
// repeats because the player starts it again whenever a script ends.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "sandbox/offsets.hpp"
#include "sandbox/vantor_exe_parts.hpp"

namespace nivolt::sandbox {
namespace {

using Event = std::array<std::uint8_t, 2>;
using Script = std::vector<Event>;

enum Pitch : std::uint8_t { C = 1, Cs, D, Ds, E, F, Fs, G, Gs, A, As, B };

// Note lengths, as a whole note divided by 2^n; a whole note lasts 200 ticks at the plain tempo.
enum Length : std::uint8_t { kWhole, kHalf, kQuarter, kEighth, kSixteenth, k32nd, k64th, k128th };
constexpr std::uint8_t kDotted = 8;  // half as long again

// The table holds the octave from C2 (65.4 Hz) to B2; notes higher up halve its divisors. Each
// divisor is the timer's 1,193,181.8 Hz over the equal-tempered pitch, rounded.
constexpr int kTableOctave = 2;
constexpr std::array<std::uint16_t, 12> kNoteDivisors = {18243, 17219, 16252, 15340, 14479, 13666,
                                                         12899, 12175, 11492, 10847, 10238, 9664};

constexpr std::uint8_t byte(int value) { return static_cast<std::uint8_t>(value); }

constexpr Event note(Pitch pitch, int octave, int length) {
  return {byte((octave - kTableOctave) << 4 | pitch), byte(length)};
}
constexpr Event rest(int length) { return {0x00, byte(length)}; }
// The gate stays on from one note into the next.
constexpr Event legato() { return {0x0D, 0}; }
// Each note stops `ticks` ticks before the next event, and 4 ticks before it at the latest.
constexpr Event detached(int ticks) { return {0x0D, byte(ticks)}; }
// A whole note lasts 200 + 2 x by ticks, or 200 - 2 x by.
constexpr Event slower(int by) { return {0x1D, byte(by)}; }
constexpr Event faster(int by) { return {0x2D, byte(by)}; }
constexpr Event slide_ticks(int ticks) { return {0x3D, byte(ticks)}; }
// One slide step: the lowest note's divisor less 128 x step, raised by `octaves`. A larger step is
// a higher pitch; steps stay below 143 so the divisor cannot wrap.
constexpr Event slide(int step, int octaves) { return {byte(octaves << 4 | 0x0E), byte(step)}; }
constexpr Event hush() { return {0x0E, 0}; }  // a slide step of silence
constexpr Event end() { return {0x0F, 0}; }

void add(Script& script, std::initializer_list<Event> events) { script.insert(script.end(), events); }

// Steps from `from` towards `to`, both included, `by` apart.
void add_slide(Script& script, int from, int to, int by, int octaves) {
  if (from <= to) {
    for (int step = from; step <= to; step += by) script.push_back(slide(step, octaves));
  } else {
    for (int step = from; step >= to; step -= by) script.push_back(slide(step, octaves));
  }
}

// Rumble and noise: slide steps at random pitches, from a fixed seed so the bytes never change.
void add_noise(Script& script, int count, int lowest, int highest, int octaves, std::uint32_t& seed) {
  for (int n = 0; n < count; ++n) {
    seed = seed * 1103515245u + 12345u;
    script.push_back(
        slide(lowest + static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(highest - lowest + 1)), octaves));
  }
}

// A waltz in A minor, about nine seconds: two detached phrases, a slurred middle, and a last
// phrase that slows down into a twinkle and a breath before it starts over.
Script background_tune() {
  constexpr int q = kQuarter, e = kEighth, h = kHalf, dq = kQuarter | kDotted, dh = kHalf | kDotted;
  Script tune = {faster(20), detached(8)};  // a whole note of 160 ticks
  add(tune, {note(A, 4, q), note(C, 5, q), note(E, 5, q), note(D, 5, dq), note(C, 5, e), note(B, 4, q), note(A, 4, q),
             note(B, 4, q), note(C, 5, q), note(E, 4, dh)});
  add(tune, {note(A, 4, q), note(C, 5, q), note(E, 5, q), note(G, 5, dq), note(F, 5, e), note(E, 5, q), note(D, 5, q),
             note(E, 5, q), note(C, 5, q), note(A, 4, h), rest(q)});
  tune.push_back(legato());
  add(tune, {note(E, 5, e), note(F, 5, e), note(G, 5, e), note(A, 5, e), note(G, 5, e), note(F, 5, e), note(E, 5, q),
             note(C, 5, q), note(A, 4, q)});
  add(tune, {note(D, 5, e), note(E, 5, e), note(F, 5, e), note(G, 5, e), note(F, 5, e), note(E, 5, e), note(D, 5, dq),
             note(B, 4, e), note(G, 4, q)});
  tune.push_back(detached(8));
  add(tune, {note(A, 4, q), note(C, 5, q), note(E, 5, q), note(D, 5, q), note(B, 4, q), note(Gs, 4, q)});
  tune.push_back(slower(10));  // a whole note of 220 ticks for the last two bars
  add(tune, {note(B, 4, q), note(Gs, 4, q), note(E, 4, q), note(A, 4, dh)});
  tune.push_back(slide_ticks(4));
  for (const int step : {110, 116, 106, 114, 104, 112}) tune.push_back(slide(step, 3));
  add(tune, {hush(), rest(h), end()});
  return tune;
}

Script snowball_sound() {  // a rising whoosh that drops off
  Script s = {slide_ticks(3)};
  add_slide(s, 30, 120, 15, 2);
  add(s, {slide(100, 2), slide(80, 2), end()});
  return s;
}

Script drop_sound() { return {note(G, 4, k32nd), note(D, 4, k32nd), note(G, 3, kSixteenth), end()}; }

Script bear_sound() {  // a growl, a roar up and down, and two low grunts
  std::uint32_t seed = 0xBEA2;
  Script s = {slide_ticks(3)};
  add_noise(s, 24, 30, 60, 0, seed);
  s.push_back(slide_ticks(2));
  add_slide(s, 40, 100, 4, 1);
  add_slide(s, 100, 20, 5, 1);
  add(s, {slower(50), note(E, 2, kEighth), note(C, 2, kQuarter), end()});
  return s;
}

Script cursor_sound() { return {note(C, 6, k32nd), end()}; }

Script take_sound() { return {note(E, 5, k64th), note(A, 5, k32nd), end()}; }

Script ice_pick_sound() {
  return {note(E, 6, k64th), rest(k32nd), note(E, 6, k64th), rest(k32nd), note(B, 6, k32nd), end()};
}

Script saw_sound() {  // two strokes there and back, each a buzz of two pitches a step apart
  Script s = {slide_ticks(2)};
  for (int stroke = 0; stroke < 4; ++stroke) {
    for (int i = 0; i < 8; ++i) {
      const int rise = stroke % 2 == 0 ? 3 * i : 21 - 3 * i;
      add(s, {slide(36 + rise, 1), slide(52 + rise, 1)});
    }
    s.push_back(rest(k64th));
  }
  s.push_back(end());
  return s;
}

Script pour_sound() {  // bubbles, each a little lower than the last
  Script s = {slide_ticks(3)};
  for (int bubble = 110; bubble >= 50; bubble -= 15) {
    add(s, {slide(bubble, 2), slide(bubble - 8, 2), slide(bubble - 4, 2), slide(bubble - 12, 2), hush()});
  }
  s.push_back(end());
  return s;
}

Script blast_sound() {  // a crack of noise that settles into a rumble
  std::uint32_t seed = 0xB1A5;
  Script s = {slide_ticks(1)};
  add_noise(s, 50, 1, 130, 0, seed);
  s.push_back(slide_ticks(2));
  add_noise(s, 40, 1, 60, 0, seed);
  s.push_back(slide_ticks(4));
  add_noise(s, 12, 1, 30, 0, seed);
  s.push_back(end());
  return s;
}

Script refused_sound() { return {detached(3), note(Cs, 3, kSixteenth), note(C, 3, kEighth), end()}; }

Script ice_patch_sound() {  // a quick slide down and a bump
  Script s = {slide_ticks(2)};
  add_slide(s, 120, 40, 5, 2);
  add(s, {note(C, 3, k32nd), end()});
  return s;
}

Script fall_sound() {  // a long whistle down, a moment's quiet, a thud
  Script s = {slide_ticks(3)};
  add_slide(s, 120, 12, 4, 2);
  add(s, {hush(), note(E, 2, kSixteenth), end()});
  return s;
}

Script launch_sound() {  // a fanfare, then the engine's roar climbing away
  Script s = {faster(40),
              note(C, 5, kSixteenth),
              note(E, 5, kSixteenth),
              note(G, 5, kSixteenth),
              note(C, 6, kEighth | kDotted),
              slide_ticks(2)};
  add_slide(s, 8, 134, 3, 1);
  s.push_back(end());
  return s;
}

void place_script(Image& exe, std::string_view region_name, const Script& script) {
  const Placement at = place(exe, region_name);
  for (std::size_t n = 0; n < script.size(); ++n) put_bytes(at, 2 * n, script[n]);
}

}  // namespace

void place_sounds(Image& exe) {
  put_words(place(exe, "note table"), 0, kNoteDivisors);
  put_u16(place(exe, "sound resume"), 0, 1);  // the background tune starts with every round
  place_script(exe, "background tune", background_tune());
  place_script(exe, "snowball sound", snowball_sound());
  place_script(exe, "drop sound", drop_sound());
  place_script(exe, "bear sound", bear_sound());
  place_script(exe, "cursor sound", cursor_sound());
  place_script(exe, "take sound", take_sound());
  place_script(exe, "ice pick sound", ice_pick_sound());
  place_script(exe, "saw sound", saw_sound());
  place_script(exe, "pour sound", pour_sound());
  place_script(exe, "blast sound", blast_sound());
  place_script(exe, "refused sound", refused_sound());
  place_script(exe, "ice patch sound", ice_patch_sound());
  place_script(exe, "fall sound", fall_sound());
  place_script(exe, "launch sound", launch_sound());
}

}  // namespace nivolt::sandbox
