/*
 * Answers each tick with one speaker request by running a script of two-byte events read from the
 * data segment. advance_sound settles the player's level and starts a script if one is due, step
 * counts the current event down, and read_event decodes the next one when the count reaches 0. All
 * progress lives in SoundPlayer; the segment is only read. request_effect merely notes a script
 * and raises the level, which the next advance_sound acts on, and a player should come from
 * new_sound_player, since that loads the level it falls back to.
 */
#include "engine/sound.hpp"

#include "originals/segment_layout.hpp"

namespace nivolt {

namespace {

constexpr std::uint8_t kind_rest = 0;
constexpr std::uint8_t kind_last_note = 12;
constexpr std::uint8_t kind_control = 13;
constexpr std::uint8_t kind_hold = 14;

// A run of control events this long has gone once round the whole segment without
// reaching a sound: the script is ended rather than read for ever.
constexpr unsigned max_control_run = 0x8000;

// Script bytes past the end of the segment read as 0.

std::uint16_t script_word(ByteView segment, std::size_t offset) {
  return static_cast<std::uint16_t>(byte_or_zero(segment, offset) | (byte_or_zero(segment, offset + 1) << 8));
}

std::uint16_t note_divisor(ByteView segment, unsigned note) {
  return script_word(segment, ds::note_table.offset + 2 * (note - 1));
}

void reset(SoundPlayer& player, std::uint16_t level) {
  player.position = ds::background_tune.offset;
  player.countdown = 200;
  player.level = level;
}

// A whole note shifted down by the low three bits of the argument, dotted when bit 3 is set.
std::uint16_t duration(const SoundPlayer& player, std::uint8_t argument) {
  // With tempo 0 and argument 10 (binary 1010): 200 >> 2 is 50, and bit 3 adds half of that,
  // giving 75 ticks.
  const unsigned whole = static_cast<std::uint16_t>(200 + player.tempo);
  const unsigned e = whole >> (argument & 7);
  return static_cast<std::uint16_t>(e + ((argument & 8) != 0 ? e >> 1 : 0));
}

void apply_control(SoundPlayer& player, unsigned h, std::uint8_t argument) {
  switch (h) {
    case 0:
      if (argument == 0) {
        player.legato = 1;
      } else {
        player.legato = 0;
        player.release = argument;
      }
      break;
    case 1:
      player.tempo = static_cast<std::int16_t>(2 * argument);
      break;
    case 2:
      player.tempo = static_cast<std::int16_t>(-2 * argument);
      break;
    case 3:
      player.hold = argument;
      break;
    default:
      break;
  }
}

SpeakerRequest end_script(SoundPlayer& player) {
  player.level = sound_idle;
  return gate_off_request;
}

// Reads events from the current position until one that makes a sound or a silence;
// control events in between take effect on the same tick.
SpeakerRequest read_event(SoundPlayer& player, ByteView segment) {
  for (unsigned controls = 0;; ++controls) {
    const std::uint16_t p = player.position;
    if (p >= segment.size() || controls == max_control_run) return end_script(player);
    const std::uint8_t b = byte_or_zero(segment, p);
    const std::uint8_t argument = byte_or_zero(segment, p + 1);
    const std::uint8_t kind = b & 15;
    const unsigned h = b >> 4;
    const auto next = static_cast<std::uint16_t>(p + 2);

    if (kind == kind_rest) {
      player.position = next;
      player.countdown = duration(player, argument);
      return gate_off_request;
    }
    if (kind <= kind_last_note) {
      player.position = next;
      player.countdown = duration(player, argument);
      // Each step of h halves the divisor and so raises the note by an octave.
      return tone_request(static_cast<std::uint16_t>(note_divisor(segment, kind) >> h));
    }
    if (kind == kind_control) {
      apply_control(player, h, argument);
      player.position = next;
      player.countdown = 1;
      continue;
    }
    if (kind == kind_hold) {
      player.position = next;
      player.countdown = player.hold;
      if (argument == 0) return gate_off_request;
      // Each unit of the argument takes 128 off note 1's divisor, so a larger argument sounds
      // higher; 3 takes off 384.
      const auto pitch = static_cast<std::uint16_t>(note_divisor(segment, 1) - 128 * argument);
      return tone_request(static_cast<std::uint16_t>(pitch >> h));
    }
    return end_script(player);
  }
}

SpeakerRequest step(SoundPlayer& player, ByteView segment) {
  const auto c = static_cast<std::uint16_t>(player.countdown - 1);
  player.countdown = c;
  if (player.legato == 1) return c == 0 ? read_event(player, segment) : no_change_request;
  // Release 6 and a 25-tick note: counts 24..7 change nothing, 6 cuts the gate, 0 reads the next
  // event. The test for 4 silences notes of 5 or 6 ticks, which start too low to pass through 6.
  // apply_control never stores a release of 0, so the release test cannot hide the read at 0.
  if (c > player.release) return no_change_request;
  if (c == player.release || c == 4) return gate_off_request;
  if (c == 0) return read_event(player, segment);
  return no_change_request;
}

// The position must be set beforehand. A countdown of 1 makes the step in the same tick read the
// first event.
void start_script(SoundPlayer& player, std::uint16_t legato, std::uint16_t level) {
  player.countdown = 1;
  player.legato = legato;
  player.release = 6;
  player.tempo = 0;
  player.hold = 1;
  player.level = level;
}

}  // namespace

SoundPlayer new_sound_player(ByteView segment) {
  SoundPlayer player;
  player.resume = script_word(segment, ds::sound_resume.offset);
  return player;
}

void request_effect(SoundPlayer& player, std::uint16_t script) {
  if (player.level >= effect_starting) return;
  player.level = effect_starting;
  player.effect = script;
}

SpeakerRequest advance_sound(SoundPlayer& player, ByteView segment) {
  if (player.level >= effect_starting && player.resume == 0) {
    reset(player, sound_idle);
    return no_change_request;
  }
  if (player.level > effect_playing) {
    reset(player, player.resume);
    return gate_off_request;
  }
  switch (player.level) {
    case sound_idle:
      reset(player, player.resume);
      return no_change_request;
    case background_starting:
      start_script(player, 0, background_playing);
      break;
    case effect_starting:
      player.position = player.effect;
      start_script(player, 1, effect_playing);
      break;
    default:
      break;
  }
  const SpeakerRequest request = step(player, segment);
  // A script that ended in this tick rewinds to the background tune at once, so a tune cut off by
  // an effect starts over rather than going on.
  if (player.level == sound_idle) reset(player, player.resume);
  return request;
}

}  // namespace nivolt
