// The sound player: levels, script events, durations, release and effects.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/engine_fixture.hpp"
#include "engine/round.hpp"
#include "engine/sound.hpp"
#include "engine/speaker_word.hpp"
#include "originals/segment_layout.hpp"

namespace nivolt {
namespace {

// An effect is identified by the offset where its script starts. These two are 506 bytes apart,
// ample room for the short scripts laid there.
constexpr std::uint16_t effect_a = 0x9F60;
constexpr std::uint16_t effect_b = 0xA15A;

// A data segment holding only what the player reads: the resume word, a note table
// whose entries are easy to tell apart, and whatever scripts a test lays down.
struct ScriptSegment {
  Bytes bytes;

  // Lengths below 0x10000 serve the tests of a segment that ends early. The loop then asks for
  // words past the end, so write_u16 has to tolerate such offsets.
  explicit ScriptSegment(std::size_t length = 0x10000) : bytes(length, 0) {
    for (unsigned note = 1; note <= 12; ++note)
      word(ds::note_table.offset + 2 * (note - 1), static_cast<std::uint16_t>(0x1000 * note));
  }
  void word(std::size_t offset, std::uint16_t value) { write_u16(bytes, offset, value); }
  // Events are byte pairs, b then a. The low half of b selects the kind: 0 a rest, 1 to 12 a note,
  // 0xD a control, 0xE a hold, 0xF the end. Its high half is a shift for notes and holds, or the
  // choice of control.
  void script(std::size_t offset, std::initializer_list<std::uint8_t> events) {
    for (const std::uint8_t byte : events) write_u8(bytes, offset++, byte);
  }
  ByteView view() const { return bytes; }
  // The resume word has to be in place before new_sound_player runs, because the player takes its
  // resume value from the segment at that moment.
  SoundPlayer player(std::uint16_t resume) {
    word(ds::sound_resume.offset, resume);
    return new_sound_player(view());
  }
};

// Same formula as the table filled by ScriptSegment, so an expected divisor can be traced to its
// note.
std::uint16_t note(unsigned n) { return static_cast<std::uint16_t>(0x1000 * n); }

std::vector<SpeakerRequest> run(SoundPlayer& player, const ScriptSegment& segment, int ticks) {
  std::vector<SpeakerRequest> requests;
  for (int n = 0; n < ticks; ++n) requests.push_back(advance_sound(player, segment.view()));
  return requests;
}

// A player whose background script has just read its first event (the idle tick, then
// the starting one).
SoundPlayer background_started(ScriptSegment& segment, SpeakerRequest* first = nullptr) {
  // Resume 1 makes the idle tick move the level from 0 to background_starting. With resume 0 the
  // player would stay idle and never reach the script.
  SoundPlayer player = segment.player(1);
  EXPECT_EQ(advance_sound(player, segment.view()), no_change_request);
  const SpeakerRequest request = advance_sound(player, segment.view());
  if (first != nullptr) *first = request;
  return player;
}

// Later expectations rest on these starting values: release 6 decides when a plain note falls
// silent, and tempo 0 leaves a whole note at 200 ticks.
TEST(SoundPlayer, StartsIdleWithTheResumeWordOfTheSegment) {
  ScriptSegment segment;
  const SoundPlayer player = segment.player(0x0102);
  EXPECT_EQ(player.level, sound_idle);
  EXPECT_EQ(player.position, 0);
  EXPECT_EQ(player.countdown, 0);
  EXPECT_EQ(player.legato, 0);
  EXPECT_EQ(player.release, 6);
  EXPECT_EQ(player.tempo, 0);
  EXPECT_EQ(player.hold, 1);
  EXPECT_EQ(player.resume, 0x0102);
  // With no bytes to read, resume falls back to 0, which keeps the player idle.
  EXPECT_EQ(new_sound_player(ByteView{}).resume, 0) << "a segment without the word";
}

TEST(SoundPlayer, LevelRulesOfTheFirstTick) {
  // An idle player takes the resume value as it is, even 7, and asks nothing of the speaker.
  // Resume 0 drops levels 3, 4 and 5 to idle, also without a request. Level 5 or 9 with a nonzero
  // resume turns the gate off before taking that value, so {9, 9} remains at 9.
  const struct {
    std::uint16_t level, resume;
    SpeakerRequest request;
    std::uint16_t level_after;
  } cases[] = {
      {0, 0, no_change_request, 0}, {0, 1, no_change_request, 1}, {0, 7, no_change_request, 7},
      {3, 0, no_change_request, 0}, {4, 0, no_change_request, 0}, {5, 0, no_change_request, 0},
      {5, 1, gate_off_request, 1},  {9, 9, gate_off_request, 9},
  };
  ScriptSegment segment;
  for (const auto& c : cases) {
    SoundPlayer player = segment.player(c.resume);
    player.level = c.level;
    // The effect and a stray position are set so that the checks below prove the rewind: in each
    // case the player must point at the background tune with a countdown of 200.
    player.effect = effect_a;
    player.position = 0x1234;
    EXPECT_EQ(advance_sound(player, segment.view()), c.request) << c.level << " " << c.resume;
    EXPECT_EQ(player.level, c.level_after) << c.level << " " << c.resume;
    EXPECT_EQ(player.position, ds::background_tune.offset) << c.level << " " << c.resume;
    EXPECT_EQ(player.countdown, 200) << c.level << " " << c.resume;
  }
}

TEST(SoundPlayer, BackgroundScriptStartsOnTheTickAfterIdle) {
  ScriptSegment segment;
  // 0x23 is note 3 shifted right by 2, so 0x3000 becomes 0x0C00. In 0x0A the low three bits shift
  // 200 down to 50 and bit 3 adds half again, giving 75.
  segment.script(ds::background_tune.offset, {0x23, 0x0A});
  SpeakerRequest first;
  const SoundPlayer player = background_started(segment, &first);
  EXPECT_EQ(first, tone_request(note(3) >> 2));
  EXPECT_EQ(player.level, background_playing);
  EXPECT_EQ(player.countdown, 75) << "(200 >> 2) dotted";
  EXPECT_EQ(player.position, ds::background_tune.offset + 2);
  EXPECT_EQ(player.legato, 0);
}

// Each kind of event as the first of the background script, after a hold of 5 ticks
// has been set.
TEST(SoundPlayer, EachEventKind) {
  // A hold has no table entry of its own: its divisor is note 1 minus 128 times a, then shifted by
  // the high half of b. For a = 3 that is 0x1000 - 384 = 0x0E80, and a = 0x30 goes below zero and
  // wraps to 0xF800. An a of 0 means silence. The length of a hold comes from the hold setting,
  // not from a.
  const struct {
    std::uint8_t b, a;
    SpeakerRequest request;
    std::uint16_t countdown;
  } cases[] = {
      {0x00, 0x01, gate_off_request, 100},                                          // rest
      {0x50, 0x00, gate_off_request, 200},                                          // a rest ignores h
      {0x01, 0x00, tone_request(note(1)), 200},                                     // note 1
      {0x0C, 0x02, tone_request(note(12)), 50},                                     // note 12
      {0x23, 0x0A, tone_request(note(3) >> 2), 75},                                 // shifted, dotted
      {0xF7, 0x07, tone_request(note(7) >> 15), 1},                                 // the shortest
      {0x0E, 0x03, tone_request(note(1) - 384), 5},                                 // hold
      {0x1E, 0x03, tone_request((note(1) - 384) >> 1), 5},                          // hold, shifted
      {0x0E, 0x30, tone_request(static_cast<std::uint16_t>(note(1) - 0x1800)), 5},  // wraps
      {0x0E, 0x00, gate_off_request, 5},                                            // hold of silence
  };
  for (const auto& c : cases) {
    ScriptSegment segment;
    // The leading control event sets hold to 5 and uses no tick of its own, which is why one
    // reading moves the position by 4. Notes and rests must ignore the setting.
    segment.script(ds::background_tune.offset, {0x3D, 5, c.b, c.a});
    SpeakerRequest first;
    const SoundPlayer player = background_started(segment, &first);
    EXPECT_EQ(first, c.request) << std::hex << int{c.b} << " " << int{c.a};
    EXPECT_EQ(player.countdown, c.countdown) << std::hex << int{c.b} << " " << int{c.a};
    EXPECT_EQ(player.position, ds::background_tune.offset + 4) << std::hex << int{c.b};
  }
}

TEST(SoundPlayer, EndEventHandsBackToTheResumeLevel) {
  ScriptSegment segment;
  // The end event uses a tick of its own: it closes the gate and rewinds, and the script's first
  // event is read again only on the following tick.
  segment.script(ds::background_tune.offset, {0x0F, 0x00});
  SpeakerRequest first;
  const SoundPlayer player = background_started(segment, &first);
  EXPECT_EQ(first, gate_off_request);
  EXPECT_EQ(player.level, background_starting);
  EXPECT_EQ(player.position, ds::background_tune.offset);
  EXPECT_EQ(player.countdown, 200);
}

TEST(SoundPlayer, DurationsFollowTheTempo) {
  // A length is 200 plus the tempo, shifted right by the low three bits of the argument, plus half
  // of itself when bit 3 is set. The tempo is twice the control's argument and replaces the
  // earlier one, so +10 followed by -10 gives 190, not 200. In 16 bits 200 - 256 is 65480, and
  // dotting it gives 65480 + 32740 = 98220, which wraps to 32684.
  const struct {
    std::initializer_list<std::uint8_t> tempo;  // control events before the note
    std::uint8_t argument;
    std::uint16_t countdown;
  } cases[] = {
      {{}, 0x00, 200},
      {{}, 0x01, 100},
      {{}, 0x09, 150},
      {{}, 0x0A, 75},
      {{}, 0x07, 1},
      {{}, 0x0F, 1},                    // a dotted 1 stays 1
      {{0x1D, 5}, 0x01, 105},           // tempo +10
      {{0x2D, 5}, 0x00, 190},           // tempo -10
      {{0x1D, 5, 0x2D, 5}, 0x00, 190},  // the last tempo wins
      {{0x2D, 128}, 0x00, 65480},       // 200 - 256 wraps to 16 bits
      {{0x2D, 128}, 0x08, 32684},       // and so does the dotted length
      {{0x2D, 100}, 0x00, 0},           // a whole note of no ticks
  };
  for (const auto& c : cases) {
    ScriptSegment segment;
    std::vector<std::uint8_t> events(c.tempo);
    events.push_back(0x01);
    events.push_back(c.argument);
    // The bytes are stored one by one because script() takes only an initializer list, and this
    // list was assembled at run time.
    for (std::size_t n = 0; n < events.size(); ++n) segment.bytes[ds::background_tune.offset + n] = events[n];
    const SoundPlayer player = background_started(segment);
    EXPECT_EQ(player.countdown, c.countdown) << c.tempo.size() << " " << int{c.argument};
  }
}

TEST(SoundPlayer, ControlEventsTakeEffectOnTheTickOfTheNextNote) {
  struct Fields {
    std::uint16_t legato, release;
    std::int16_t tempo;
    std::uint16_t hold;
  };
  // Control 0 has two uses: an argument of 0 turns legato on and leaves release at 6, while any
  // other argument turns legato off and becomes the release. Controls 1 and 2 set the tempo to
  // plus or minus twice the argument, and 3 sets the hold. The unknown controls 4 and 15 change
  // nothing but are still stepped over.
  const struct {
    std::uint8_t b, a;
    Fields fields;
  } cases[] = {
      {0x0D, 0, {1, 6, 0, 1}}, {0x0D, 9, {0, 9, 0, 1}}, {0x1D, 5, {0, 6, 10, 1}}, {0x2D, 5, {0, 6, -10, 1}},
      {0x3D, 7, {0, 6, 0, 7}}, {0x3D, 0, {0, 6, 0, 0}}, {0x4D, 7, {0, 6, 0, 1}},  {0xFD, 7, {0, 6, 0, 1}},
  };
  for (const auto& c : cases) {
    ScriptSegment segment;
    segment.script(ds::background_tune.offset, {c.b, c.a, 0x02, 0x01});
    SpeakerRequest first;
    const SoundPlayer player = background_started(segment, &first);
    EXPECT_EQ(first, tone_request(note(2))) << std::hex << int{c.b} << " " << int{c.a};
    EXPECT_EQ(player.legato, c.fields.legato) << std::hex << int{c.b} << " " << int{c.a};
    EXPECT_EQ(player.release, c.fields.release) << std::hex << int{c.b} << " " << int{c.a};
    EXPECT_EQ(player.tempo, c.fields.tempo) << std::hex << int{c.b} << " " << int{c.a};
    EXPECT_EQ(player.hold, c.fields.hold) << std::hex << int{c.b} << " " << int{c.a};
    EXPECT_EQ(player.position, ds::background_tune.offset + 4);
  }
}

// Ticks of a 50-tick note (200 >> 2) during which the speaker sounds; the next note
// starts on tick 51.
TEST(SoundPlayer, ReleaseSilencesTheEndOfANote) {
  // The gate closes when the countdown equals the release, and again at 4 unless the release is
  // smaller than that. The countdown starts at 50, so release 6 leaves 50 - 6 = 44 sounding ticks.
  // It never equals 60, so only the stop at 4 works there, leaving 46.
  const struct {
    std::initializer_list<std::uint8_t> control;
    int sounding;
  } cases[] = {
      {{}, 44},          // release 6: silent for the last 6 ticks
      {{0x0D, 10}, 40},  // release 10
      {{0x0D, 2}, 48},   // release 2: countdown 4 is still above it
      {{0x0D, 60}, 46},  // a release beyond the note: off at countdown 4
      {{0x0D, 0}, 50},   // legato: the gate stays on
  };
  for (const auto& c : cases) {
    ScriptSegment segment;
    std::vector<std::uint8_t> events(c.control);
    // Notes 5 and 6, each 200 >> 2 = 50 ticks long.
    for (const std::uint8_t byte : {0x05, 0x02, 0x06, 0x02}) events.push_back(byte);
    for (std::size_t n = 0; n < events.size(); ++n) segment.bytes[ds::background_tune.offset + n] = events[n];
    SpeakerRequest first;
    SoundPlayer player = background_started(segment, &first);
    ASSERT_EQ(first, tone_request(note(5)));
    // Requests only describe changes, so they are folded into a running speaker word, and its bit
    // 0 tells whether the tick sounds. The first tick is counted up front because it opened the
    // gate.
    std::uint32_t word = next_speaker_word(silent_speaker_word, first);
    int sounding = 1;
    for (int t = 1; t < 50; ++t) {
      const SpeakerRequest request = advance_sound(player, segment.view());
      EXPECT_FALSE(gives_divisor(request)) << t;
      word = next_speaker_word(word, request);
      sounding += static_cast<int>(word & 1u);
    }
    EXPECT_EQ(sounding, c.sounding) << c.control.size();
    EXPECT_EQ(advance_sound(player, segment.view()), tone_request(note(6))) << c.control.size();
  }
}

TEST(SoundPlayer, GateOffComesOnceAtReleaseAndOnceAtFour) {
  ScriptSegment segment;
  segment.script(ds::background_tune.offset, {0x05, 0x02, 0x06, 0x02});
  SoundPlayer player = background_started(segment);
  const std::vector<SpeakerRequest> requests = run(player, segment, 49);
  for (std::size_t n = 0; n < requests.size(); ++n) {
    // The starting tick left the countdown at 50, so request 0 belongs to 49 and the last one to
    // 1. The second gate-off at 4 is sent although the gate has been closed since 6.
    const std::uint16_t c = static_cast<std::uint16_t>(49 - n);
    EXPECT_EQ(requests[n], c == 6 || c == 4 ? gate_off_request : no_change_request) << "countdown " << c;
  }
}

TEST(SoundPlayer, EffectPlaysWithLegatoAndHandsBackToTheBackground) {
  ScriptSegment segment;
  segment.script(ds::background_tune.offset, {0x01, 0x00});
  segment.script(effect_a, {0x02, 0x06, 0x03, 0x07, 0x0F, 0x00});  // 3 ticks, 1 tick, end
  SoundPlayer player = background_started(segment);
  // The request only changes the player's fields. The effect's first note comes out on the next
  // tick, with no idle tick between, and cuts into the 200-tick background note.
  request_effect(player, effect_a);
  EXPECT_EQ(player.level, effect_starting);
  EXPECT_EQ(player.effect, effect_a);

  // Arguments 6 and 7 give 200 >> 6 = 3 ticks and 200 >> 7 = 1. With one tick for the end event,
  // the background returns on the sixth tick, starting over rather than continuing its interrupted
  // note.
  const std::vector<SpeakerRequest> requests = run(player, segment, 6);
  const std::vector<SpeakerRequest> expected = {
      tone_request(note(2)), no_change_request, no_change_request,  // legato: no early release
      tone_request(note(3)), gate_off_request,                      // the end
      tone_request(note(1)),                                        // background from its start
  };
  EXPECT_EQ(requests, expected);
  EXPECT_EQ(player.level, background_playing);
  EXPECT_EQ(player.position, ds::background_tune.offset + 2);
}

TEST(SoundPlayer, RequestWhileAnEffectPlaysIsLost) {
  // Levels 0 to 2 accept a request; from 3 upwards both level and effect must stay as they were.
  const struct {
    std::uint16_t level;
    bool taken;
  } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, false}, {5, false}};
  for (const auto& c : cases) {
    SoundPlayer player;
    player.level = c.level;
    player.effect = effect_a;
    request_effect(player, effect_b);
    EXPECT_EQ(player.level, c.taken ? effect_starting : c.level) << c.level;
    EXPECT_EQ(player.effect, c.taken ? effect_b : effect_a) << c.level;
  }

  // A refused request is not kept for later either. Eight ticks outlast the rest of effect_a and
  // its end event, and note 4, which occurs only in effect_b, must not sound.
  ScriptSegment segment;
  segment.script(effect_a, {0x02, 0x06, 0x0F, 0x00});
  segment.script(effect_b, {0x04, 0x06, 0x0F, 0x00});
  SoundPlayer player = segment.player(1);
  request_effect(player, effect_a);
  EXPECT_EQ(advance_sound(player, segment.view()), tone_request(note(2)));
  request_effect(player, effect_b);
  const std::vector<SpeakerRequest> rest = run(player, segment, 8);
  for (const SpeakerRequest& request : rest) EXPECT_NE(request, tone_request(note(4)));
}

TEST(SoundPlayer, ResumeZeroCancelsAnEffectAtItsFirstTick) {
  ScriptSegment segment;
  segment.script(effect_a, {0x02, 0x06});
  SoundPlayer player = segment.player(0);
  // The request itself is accepted, but the first tick sees resume 0 and returns to idle before
  // reading the script, so not even a gate-off is sent.
  request_effect(player, effect_a);
  for (const SpeakerRequest& request : run(player, segment, 5)) EXPECT_EQ(request, no_change_request);
  EXPECT_EQ(player.level, sound_idle);
}

TEST(SoundPlayer, ScriptsAtTheEdgesOfTheSegment) {
  {  // The position wraps from the last word of the segment to its first.
    ScriptSegment segment;
    segment.script(0xFFFE, {0x01, 0x07});
    segment.script(0x0000, {0x02, 0x07});
    SoundPlayer player = segment.player(1);
    // After the event at 0xFFFE the position advances by 2 and wraps to 0x0000. Both notes last
    // one tick, so the second tick reads across the edge.
    request_effect(player, 0xFFFE);
    EXPECT_EQ(run(player, segment, 2), (std::vector{tone_request(note(1)), tone_request(note(2))}));
  }
  {  // In a short segment: an argument past the end reads 0, a position past it ends the script.
    // The segment holds the event byte but not its argument. Read as 0, the argument makes a whole
    // note of 200 ticks.
    ScriptSegment segment(ds::background_tune.offset + 1);
    segment.script(ds::background_tune.offset, {0x01});
    SoundPlayer player = background_started(segment);
    EXPECT_EQ(player.countdown, 200);
    // The note's first tick has already been taken, so 199 more use it up and the next one looks
    // for an event past the end.
    for (int t = 1; t < 200; ++t) advance_sound(player, segment.view());
    EXPECT_EQ(advance_sound(player, segment.view()), gate_off_request);
    EXPECT_EQ(player.level, background_starting);
  }
  {  // A note table cut by the end of the segment: the missing byte reads 0.
    ScriptSegment segment(ds::note_table.offset + 1);
    // Words are stored low byte first, so the one remaining byte gives 0x0034. The entry of note 2
    // lies wholly past the end and reads 0.
    segment.bytes[ds::note_table.offset] = 0x34;
    segment.script(0x0100, {0x01, 0x07, 0x02, 0x07});
    SoundPlayer player = segment.player(1);
    request_effect(player, 0x0100);
    EXPECT_EQ(run(player, segment, 2), (std::vector{tone_request(0x34), tone_request(0)}));
  }
  {  // Nothing but control events: the script ends instead of reading for ever.
    ScriptSegment segment;
    // 0x1D only sets the tempo and uses no tick, so a player that kept reading until it met a note
    // would circle the segment within a single tick.
    for (std::size_t n = 0; n < segment.bytes.size(); n += 2) segment.script(n, {0x1D, 0x01});
    // Calling segment.player() would overwrite part of the pattern with a resume word. The word's
    // offset is odd, so its low byte is 0x01 and its high byte 0x1D.
    SoundPlayer player = new_sound_player(segment.view());  // resume 0x1D01, read from the pattern
    request_effect(player, 0x0000);
    EXPECT_EQ(advance_sound(player, segment.view()), gate_off_request);
    EXPECT_EQ(player.level, 0x1D01);
    EXPECT_EQ(player.position, ds::background_tune.offset);
  }
}

TEST(SoundPlayer, TheRoundStoresEachTicksRequest) {
  test::EngineFixture game;
  // The sound data goes into the image before set_up_round, since the round's player takes its
  // resume value during set-up.
  game.word(ds::sound_resume.offset, 1);
  game.word(ds::note_table.offset, 0x0900);
  game.byte(ds::background_tune.offset, 0x01);
  game.byte(ds::background_tune.offset + 1, 0x00);
  auto state = set_up_round(game.image, test::plain_setup());
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ(state->sound.resume, 1);
  tick(*state, TickKeys{});
  EXPECT_EQ(state->speaker, no_change_request);
  tick(*state, TickKeys{});
  EXPECT_EQ(state->speaker, tone_request(0x0900));
  // The effect replaces the background note on the very next tick; its rest shows up as a gate-off
  // request.
  request_effect(state->sound, 0x0100);  // zero bytes: a rest of 200 ticks
  tick(*state, TickKeys{});
  EXPECT_EQ(state->speaker, gate_off_request);
  EXPECT_EQ(state->sound.level, effect_playing);
}

}  // namespace
}  // namespace nivolt
