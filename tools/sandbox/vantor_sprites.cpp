// The two vantors: their body and legs sprites, laid out the same way in both banks, and the pose
// tables that choose among them. A body standing on its legs is 19 rows over 9; a vantor in the
// middle of an action is drawn as one whole figure of 34 rows. Vantor 1 wears magenta, vantor 2
// black.

#include <map>
#include <stdexcept>

#include "sandbox/offsets.hpp"
#include "sandbox/sprites.hpp"

namespace nivolt::sandbox {
namespace {

// Every picture here is 32 columns wide whatever its height, so a body, a pair of legs and a whole
// figure can share the same column numbers. The row counts fit together as 6 + 19 + 9 = 34, so
// changing one means changing the others.
constexpr int kWidth = 32;
constexpr int kBodyRows = 19;
constexpr int kLegsRows = 9;
constexpr int kFigureRows = 34;
constexpr int kFigureBodyTop = 6;  // a standing figure: body at rows 6..24, legs at 25..33

// The colours that tell one vantor from the other; the shapes are drawn by the same code for both.
struct Look {
  std::uint8_t coat;
  std::uint8_t trousers;
  std::uint8_t boots;
};

// Takes a zero-based number: 0 is the one in magenta, and every other value gives the black coat.
Look look_of(int vantor) { return vantor == 0 ? Look{kMagenta, kBlack, kWhite} : Look{kBlack, kMagenta, kBlack}; }

enum class Facing { Side, Back, Front };

// Draws the full ellipse in black, then the same one with both radii shorter by 1 in the colour,
// which leaves a black outline about one pixel thick. Both radii need to be above 1 for any colour
// to show.
void rimmed_ellipse(Canvas& c, double cx, double cy, double rx, double ry, std::uint8_t colour) {
  fill_ellipse(c, cx, cy, rx, ry, kBlack);
  fill_ellipse(c, cx, cy, rx - 1, ry - 1, colour);
}

void arm(Canvas& c, double cx, double cy, double rx, double ry, const Look& look) {
  rimmed_ellipse(c, cx, cy, rx, ry, look.coat);
}

void mitten(Canvas& c, double cx, double cy) { fill_ellipse(c, cx, cy, 1.5, 1.5, kBlack); }

// A body (hood and parka) with its top at row `top`; arms are drawn by the caller when they move.
void draw_body(Canvas& c, int top, Facing facing, const Look& look, bool arms_down) {
  // The parts are painted from back to front. The parka spans about top + 9 to top + 21 and the
  // hood top to top + 12, so the hood must come after the parka to cover its shoulders. The parka
  // also reaches below the 19 body rows, so on a whole figure it hides the tops of the legs.
  const double y = top;
  rimmed_ellipse(c, 15.5, y + 15, 7, 6, look.coat);   // parka
  fill_rect(c, 9, top + 17, 14, 2, kWhite);           // fur hem
  rimmed_ellipse(c, 15.5, y + 6, 6.5, 6, look.coat);  // hood
  switch (facing) {
    case Facing::Side:
      fill_ellipse(c, 18, y + 6.5, 3.5, 4, kWhite);
      set_pixel(c, 19, top + 5, kBlack);
      set_pixel(c, 21, top + 8, kBlack);
      if (arms_down) {
        arm(c, 16, y + 13, 2.5, 4, look);
        mitten(c, 17, y + 17);
      }
      break;
    case Facing::Front:
      fill_ellipse(c, 15.5, y + 6.5, 3.5, 4, kWhite);
      set_pixel(c, 14, top + 5, kBlack);
      set_pixel(c, 17, top + 5, kBlack);
      set_pixel(c, 15, top + 8, kBlack);
      set_pixel(c, 16, top + 8, kBlack);
      // Front goes on into Back because both hang the same pair of arms; the test on the next case
      // keeps the white strip on the hood for Back alone.
      [[fallthrough]];
    case Facing::Back:
      if (facing == Facing::Back) fill_rect(c, 12, top + 1, 8, 1, kWhite);
      if (arms_down) {
        arm(c, 8.5, y + 13, 2.5, 4, look);
        arm(c, 22.5, y + 13, 2.5, 4, look);
        mitten(c, 8.5, y + 17);
        mitten(c, 22.5, y + 17);
      }
      break;
  }
}

// Something held in front: a little white box.
void held_box(Canvas& c, int x, int y) {
  // The frame takes the outer pixel on each side, so a 6 by 4 box keeps a white middle of 4 by 2.
  fill_rect(c, x, y, 6, 4, kWhite);
  frame_rect(c, x, y, 6, 4, kBlack);
}

// Asks draw_body for no hanging arms and draws raised ones instead. The box comes last so that it
// covers the ends of the arms. Back and Front share one centred arrangement, while Side reaches
// out to the right.
Canvas carrying_body(Facing facing, const Look& look) {
  Canvas c = make_canvas(kWidth, kBodyRows, kClear);
  draw_body(c, 0, facing, look, false);
  if (facing == Facing::Side) {
    arm(c, 20, 12, 4.5, 2.5, look);
    held_box(c, 23, 9);
  } else {
    arm(c, 10.5, 12, 2.5, 3.5, look);
    arm(c, 20.5, 12, 2.5, 3.5, look);
    held_box(c, 13, 12);
  }
  return c;
}

// Legs whose feet are `left` and `right` pixels apart from the middle, each `lift` rows off the
// ground. Snowshoes are wide flat ovals under the boots.
void draw_legs(Canvas& c, int top, int left_x, int right_x, int left_lift, int right_lift, const Look& look,
               bool snowshoes) {
  // All three positions are columns or rows of the canvas: foot_x is the left edge of the leg at
  // its lower end, not a distance from the middle. With top 0 and lift 2 the lowest row is 0 + 9 -
  // 1 - 2 = 6.
  auto leg = [&](int hip_x, int foot_x, int lift) {
    const int bottom = top + kLegsRows - 1 - lift;
    // Four lines side by side make a leg four pixels thick that slants from hip to foot. They stop
    // at the row where the boot begins.
    for (int width = 0; width < 4; ++width) draw_line(c, hip_x + width, top, foot_x + width, bottom - 2, look.trousers);
    if (snowshoes) {
      rimmed_ellipse(c, foot_x + 2, bottom, 6, 1.6, kWhite);
      // The snowshoe is white, so white boots are turned black here to stand out against it.
      fill_rect(c, foot_x, bottom - 2, 4, 2, look.boots == kWhite ? kBlack : look.boots);
    } else {
      fill_rect(c, foot_x - 1, bottom - 2, 6, 3, look.boots);
      frame_rect(c, foot_x - 1, bottom - 2, 6, 3, kBlack);
    }
  };
  // The hips stay at columns 12 and 17 in every pose and only the feet move. The right leg is
  // drawn second and covers the left where they cross.
  leg(12, left_x, left_lift);
  leg(17, right_x, right_lift);
}

enum class Stride { A, Stand, B };

Canvas legs(Facing facing, Stride stride, const Look& look, bool snowshoes) {
  Canvas c = make_canvas(kWidth, kLegsRows, kClear);
  if (facing == Facing::Side) {
    // From the side a stride is shown by the gap between the feet: A puts them at columns 8 and
    // 21, B at 11 and 18, and standing at 13 and 16, where the boots overlap.
    const int spread = stride == Stride::A ? 5 : stride == Stride::B ? 2 : 0;
    draw_legs(c, 0, 13 - spread, 16 + spread, 0, 0, look, snowshoes);
  } else {
    // Seen from the back or front the feet keep columns 11 and 18, and a stride lifts one of them
    // two rows: the left in A, the right in B.
    draw_legs(c, 0, 11, 18, stride == Stride::A ? 2 : 0, stride == Stride::B ? 2 : 0, look, snowshoes);
  }
  return c;
}

Canvas standing_figure(Facing facing, const Look& look) {
  Canvas c = make_canvas(kWidth, kFigureRows, kClear);
  // Legs go in first, at row 6 + 19 = 25, because the parka drawn next hangs over their upper
  // rows.
  blit(c, legs(facing, Stride::Stand, look, false), 0, kFigureBodyTop + kBodyRows);
  draw_body(c, kFigureBodyTop, facing, look, true);
  return c;
}

// The body starts at row 11, five rows lower than in a standing figure, and hides most of the legs
// drawn before it. One arm reaches forward and down.
Canvas crouching_figure(const Look& look) {
  Canvas c = make_canvas(kWidth, kFigureRows, kClear);
  draw_legs(c, 27, 10, 18, 0, 0, look, false);
  draw_body(c, 11, Facing::Side, look, false);
  arm(c, 20, 24, 4, 2.5, look);
  mitten(c, 24, 26);
  return c;
}

Canvas arms_up_figure(const Look& look, bool one_arm_forward) {
  Canvas c = make_canvas(kWidth, kFigureRows, kClear);
  blit(c, legs(Facing::Side, Stride::Stand, look, false), 0, kFigureBodyTop + kBodyRows);
  draw_body(c, kFigureBodyTop, Facing::Side, look, false);
  // The raised arm and its mitten use the six rows left free above the body, so lowering
  // kFigureBodyTop would leave them no room.
  arm(c, 10, 6, 2.5, 5.5, look);
  mitten(c, 10, 1);
  if (one_arm_forward) {
    arm(c, 24, 16, 5, 2.5, look);
    mitten(c, 28, 16);
  } else {
    arm(c, 21, 6, 2.5, 5.5, look);
    mitten(c, 21, 1);
  }
  return c;
}

// Shares no parts with the upright figures: the body is laid out sideways in the bottom rows, head
// to the left and boots to the right. The hood is drawn after the parka to overlap its end, and
// the face after the hood.
Canvas lying_figure(const Look& look) {
  Canvas c = make_canvas(kWidth, kFigureRows, kClear);
  fill_rect(c, 21, 27, 8, 4, look.trousers);
  frame_rect(c, 21, 27, 8, 4, kBlack);
  fill_rect(c, 28, 26, 4, 6, look.boots);
  frame_rect(c, 28, 26, 4, 6, kBlack);
  rimmed_ellipse(c, 15, 29, 8, 4.5, look.coat);
  rimmed_ellipse(c, 5.5, 28.5, 5.5, 5, look.coat);
  fill_ellipse(c, 5, 27, 3, 2.5, kWhite);
  set_pixel(c, 4, 27, kBlack);
  return c;
}

Canvas frozen_figure(const Look& look) {
  Canvas c = standing_figure(Facing::Front, look);
  // Builds a block of ice over columns 5 to 26 and rows 3 to 33. Its edge is black. Inside, clear
  // pixels turn white, and so does every second pixel of the figure in a checkerboard, so (10, 10)
  // is whitened while a drawn pixel at (11, 10) stays and lets the vantor show through.
  for (int y = 3; y < kFigureRows; ++y) {
    for (int x = 5; x < 27; ++x) {
      const bool rim = y == 3 || y == kFigureRows - 1 || x == 5 || x == 26;
      if (rim) {
        set_pixel(c, x, y, kBlack);
      } else if (pixel(c, x, y) == kClear || (x + y) % 2 == 0) {
        set_pixel(c, x, y, kWhite);
      }
    }
  }
  return c;
}

Canvas hit_figure(const Look& look) {
  Canvas c = make_canvas(kWidth, kFigureRows, kClear);
  blit(c, legs(Facing::Side, Stride::A, look, false), 0, kFigureBodyTop + kBodyRows);
  // The body sits one row lower than on a standing figure, over legs in stride A, with both arms
  // flung out by hand below.
  draw_body(c, kFigureBodyTop + 1, Facing::Side, look, false);
  arm(c, 7, 10, 4, 2.5, look);
  arm(c, 22, 7, 2.5, 4.5, look);
  mitten(c, 3, 10);
  mitten(c, 23, 3);
  return c;
}

Canvas laughing_figure(const Look& look) {
  Canvas c = standing_figure(Facing::Front, look);
  // These arms are laid across the belly on top of the hanging ones that standing_figure has
  // already drawn, and the black patch widens the mouth.
  arm(c, 12, kFigureBodyTop + 16, 4, 2.5, look);
  arm(c, 19, kFigureBodyTop + 16, 4, 2.5, look);
  fill_rect(c, 14, kFigureBodyTop + 8, 4, 2, kBlack);
  return c;
}

// --- the bank ------------------------------------------------------------------------------------

enum Sprite {
  // The order is relied on: vantor_poses writes the bank in this order, and the nine legs and nine
  // shoes are each found by arithmetic as direction times 3 plus standing, A or B, with directions
  // side, back, front. New sprites must not split those runs and must come before kSpriteCount.
  kBodySide,
  kLegsSideStand,  // body and legs standing come first: the setup selector reads these two
  kLegsSideA,
  kLegsSideB,
  kLegsBackStand,
  kLegsBackA,
  kLegsBackB,
  kLegsFrontStand,
  kLegsFrontA,
  kLegsFrontB,
  kShoesSideStand,
  kShoesSideA,
  kShoesSideB,
  kShoesBackStand,
  kShoesBackA,
  kShoesBackB,
  kShoesFrontStand,
  kShoesFrontA,
  kShoesFrontB,
  kBodyBack,
  kBodyFront,
  kCarrySide,
  kCarryBack,
  kCarryFront,
  kCrouching,
  kArmsUp,
  kThrowing,
  kLying,
  kFrozen,
  kHit,
  kLaughing,
  kSpriteCount
};

Canvas sprite_picture(Sprite sprite, const Look& look) {
  auto legs_sprite = [&](int index, bool shoes) {
    // The index runs from 0 to 8 within a run of nine: the group of three gives the direction and
    // the remainder the stride. Index 7 is in the last group with remainder 1, so it is Front in
    // stride A, matching kLegsFrontA.
    const Facing facing = index < 3 ? Facing::Side : index < 6 ? Facing::Back : Facing::Front;
    const Stride stride = index % 3 == 0 ? Stride::Stand : index % 3 == 1 ? Stride::A : Stride::B;
    return legs(facing, stride, look, shoes);
  };
  auto body = [&](Facing facing) {
    Canvas c = make_canvas(kWidth, kBodyRows, kClear);
    draw_body(c, 0, facing, look, true);
    return c;
  };
  if (sprite >= kLegsSideStand && sprite <= kLegsFrontB) return legs_sprite(sprite - kLegsSideStand, false);
  if (sprite >= kShoesSideStand && sprite <= kShoesFrontB) return legs_sprite(sprite - kShoesSideStand, true);
  switch (sprite) {
    case kBodySide:
      return body(Facing::Side);
    case kBodyBack:
      return body(Facing::Back);
    case kBodyFront:
      return body(Facing::Front);
    case kCarrySide:
      return carrying_body(Facing::Side, look);
    case kCarryBack:
      return carrying_body(Facing::Back, look);
    case kCarryFront:
      return carrying_body(Facing::Front, look);
    case kCrouching:
      return crouching_figure(look);
    case kArmsUp:
      return arms_up_figure(look, false);
    case kThrowing:
      return arms_up_figure(look, true);
    case kLying:
      return lying_figure(look);
    case kFrozen:
      return frozen_figure(look);
    case kHit:
      return hit_figure(look);
    case kLaughing:
      return laughing_figure(look);
    default:
      break;
  }
  throw std::logic_error("sandbox: no vantor sprite of that kind");
}

// --- the pose tables -------------------------------------------------------------------------------

struct Action {
  // Frames count in steps of two, so this is even and an action has last_frame / 2 + 1 of them.
  std::uint16_t last_frame;
  std::vector<Sprite> frames;  // one per frame 0, 2, .., last frame; a single entry serves them all
};

// Actions are numbered 0, 2, 4 and so on, and the entry for an action is at half its number. The
// order also fixes where each action's poses lie, since the sets are packed one after another.
const std::array<Action, kActions>& actions() {
  static const std::array<Action, kActions> table = {{
      {6, {kCrouching}},                                                   // 0 pick up
      {10, {kArmsUp, kArmsUp, kArmsUp, kThrowing, kThrowing, kThrowing}},  // 2 throw a snowball
      {10, {kCrouching}},                                                  // 4 saw a hole
      {8, {kArmsUp, kThrowing, kArmsUp, kThrowing, kThrowing}},            // 6 ice pick
      {8, {kCrouching}},                                                   // 8 pour water
      {8, {kCrouching, kArmsUp, kCrouching, kArmsUp, kCrouching}},         // 10 plunger
      {10, {kLaughing, kArmsUp, kLaughing, kArmsUp, kLaughing, kArmsUp}},  // 12 laugh
      {8, {kHit, kLying}},                                                 // 14 slip
      {10, {kHit, kLying}},                                                // 16 fall
      {12, {kArmsUp, kHit, kLying}},                                       // 18 blown up
      {10, {kFrozen}},                                                     // 20 freeze
      {6, {kHit}},                                                         // 22 snowball in front
      {6, {kHit}},                                                         // 24 snowball from behind
      {8, {kHit, kLying}},                                                 // 26 icicle
      {10, {kBodyBack}},                                                   // 28 hatch closes
      {14, {kBodyBack}},                                                   // 30 climb down
      {20, {kBodyBack}},                                                   // 32 the bear comes out
  }};
  return table;
}

// Pose indexes are byte offsets into a table of words, hence always even. A legs index is 6 per
// direction plus 2 per frame, plus 18 with snowshoes: direction 1, frame 2 is 10 bare and 28 in
// snowshoes.
constexpr std::uint16_t kLegsBlock = 0;  // pose indexes 0..34: legs by dir, frame, snowshoes
constexpr std::uint16_t kSnowshoeShift = 18;
constexpr std::uint16_t kCarryingSets = 42;     // item c at 42 + 6 (c - 1)
constexpr std::uint16_t kFirstActionSet = 136;  // after the freezing set 114 and the sets 120, 126

// Room for every frame of an action, and for a direction word added to its last frame.
std::uint16_t action_span(const Action& action) { return static_cast<std::uint16_t>(action.last_frame + 6); }

Sprite action_frame(const Action& action, int frame) {
  // Frames past the last one are held at the last, and a list shorter than the action repeats its
  // final sprite. For slip, with two entries and last frame 8, frame 0 is kHit and frames 2
  // onwards are kLying.
  const std::size_t at = static_cast<std::size_t>(std::min<int>(frame, action.last_frame) / 2);
  return action.frames[std::min(at, action.frames.size() - 1)];
}

// The sprite shown at each pose index (even indexes 0..746).
std::array<Sprite, kPoseWords> sprites_by_pose_index() {
  std::array<Sprite, kPoseWords> by_index;
  // Indexes that no set below claims show the side body, so every pose word leads to a real
  // sprite.
  by_index.fill(kBodySide);
  auto set = [&](int index, Sprite sprite) { by_index.at(static_cast<std::size_t>(index / 2)) = sprite; };
  for (int dir = 0; dir < 3; ++dir) {
    for (int frame = 0; frame < 3; ++frame) {
      // frames 0, 2, 4 are a stride, standing, the other stride
      const int kind = frame == 1 ? 0 : frame == 0 ? 1 : 2;
      set(kLegsBlock + dir * 6 + frame * 2, static_cast<Sprite>(kLegsSideStand + dir * 3 + kind));
      set(kLegsBlock + kSnowshoeShift + dir * 6 + frame * 2, static_cast<Sprite>(kShoesSideStand + dir * 3 + kind));
    }
  }
  const std::array<Sprite, 3> standing = {kBodySide, kBodyBack, kBodyFront};
  const std::array<Sprite, 3> carrying = {kCarrySide, kCarryBack, kCarryFront};
  for (int dir = 0; dir < 3; ++dir) {
    set(kEmptyHandsSet + 2 * dir, standing[static_cast<std::size_t>(dir)]);
    // All twelve items look alike in the hands, so each gets its own set of three indexes but the
    // same three sprites. The last one, item 12 in direction 2, lands on 42 + 66 + 4 = 112, just
    // before the freezing set at 114.
    for (int item = 1; item <= 12; ++item)
      set(kCarryingSets + 6 * (item - 1) + 2 * dir, carrying[static_cast<std::size_t>(dir)]);
    set(kFreezingSet + 2 * dir, kFrozen);
  }
  // This walk must advance exactly as the one in action_pose_sets, or the published starts would
  // point into another action's poses. Pick up has last frame 6 and a span of 12, so it fills 136
  // to 146 and the next action starts at 148.
  std::uint16_t action_set = kFirstActionSet;
  for (const Action& action : actions()) {
    for (int k = 0; k < action_span(action); k += 2) set(action_set + k, action_frame(action, k));
    action_set = static_cast<std::uint16_t>(action_set + action_span(action));
  }
  return by_index;
}

}  // namespace

Canvas vantor_standing_front(int vantor) { return standing_figure(Facing::Front, look_of(vantor)); }

// Lays all sprites end to end in one bank and turns the sprite chosen for each pose index into its
// offset there. Only the colours depend on the vantor; the sprite order, the canvas sizes and the
// pose choices do not.
VantorPoses vantor_poses(int vantor) {
  const Look look = look_of(vantor);
  VantorPoses poses;
  std::array<std::uint16_t, kSpriteCount> offset_of{};
  for (int sprite = 0; sprite < kSpriteCount; ++sprite) {
    // The offset is taken before the sprite is appended, so it marks the sprite's first byte. It
    // is kept in 16 bits, so the bank has to stay below 64 KB.
    offset_of[static_cast<std::size_t>(sprite)] = static_cast<std::uint16_t>(poses.bank.size());
    const Bytes bytes = plane_sprite(sprite_picture(static_cast<Sprite>(sprite), look));
    poses.bank.insert(poses.bank.end(), bytes.begin(), bytes.end());
  }
  const auto by_index = sprites_by_pose_index();
  for (std::size_t i = 0; i < by_index.size(); ++i) poses.pose_words[i] = offset_of[by_index[i]];
  return poses;
}

// The starts of the three directions in the legs block, 0, 6 and 12, to which a frame of 0, 2 or 4
// is added.
std::array<std::uint16_t, 3> legs_rows() {
  return {kLegsBlock, static_cast<std::uint16_t>(kLegsBlock + 6), static_cast<std::uint16_t>(kLegsBlock + 12)};
}

// Repeats the packing done in sprites_by_pose_index, from the same first set and spans, to give
// the start of each action: 136, 148, 164 and so on.
std::array<std::uint16_t, kActions> action_pose_sets() {
  std::array<std::uint16_t, kActions> sets{};
  std::uint16_t action_set = kFirstActionSet;
  for (std::size_t a = 0; a < sets.size(); ++a) {
    sets[a] = action_set;
    action_set = static_cast<std::uint16_t>(action_set + action_span(actions()[a]));
  }
  return sets;
}

std::array<std::uint16_t, kActions> action_last_frames() {
  std::array<std::uint16_t, kActions> frames{};
  for (std::size_t a = 0; a < frames.size(); ++a) frames[a] = actions()[a].last_frame;
  return frames;
}

// Indexed by the carried item, with 0 for empty hands. Item 1 gives 42 and item 12 gives 108.
std::array<std::uint16_t, 13> carrying_pose_sets() {
  std::array<std::uint16_t, 13> sets{};
  sets[0] = kEmptyHandsSet;
  for (std::size_t c = 1; c < sets.size(); ++c) sets[c] = static_cast<std::uint16_t>(kCarryingSets + 6 * (c - 1));
  return sets;
}

std::array<std::uint16_t, 9> closing_legs() { return {0, 2, 4, 2, 0, 2, 4, 2, 0}; }

// Returns three runs of equal length, one entry per frame: first all dy, then all dx, then all
// clip. A reader must know the step count to find the second and third runs. The dy run is zero
// for every action, and actions other than 30 and 32 are zero throughout.
std::vector<std::int16_t> action_path_words(int action) {
  const std::size_t steps = actions().at(static_cast<std::size_t>(action / 2)).last_frame / 2 + 1;
  std::vector<std::int16_t> dy(steps, 0), dx(steps, 0), clip(steps, 0);
  if (action == 30) {  // sinking into the hatch
    // Eight frames, with the clip growing by 3 each time from 0 to 21.
    for (std::size_t f = 0; f < steps; ++f) clip[f] = static_cast<std::int16_t>(3 * f);
  } else if (action == 32) {  // back up, then away from the bear
    // The reverse of climbing down: the clip shrinks from 21 to 0 over the first eight of eleven
    // frames, then stays at 0. The move left begins at entry 4, before the clip has run out, and
    // lasts seven entries.
    for (std::size_t f = 0; f < steps; ++f) clip[f] = static_cast<std::int16_t>(f < 8 ? 21 - 3 * f : 0);
    // Seven units left from x = 2e + 2 end on entry e - 3, clear of the hatch's cells e - 1 .. e + 1;
    // a climber left standing on them would climb straight back down to the bear.
    for (std::size_t f = 4; f < steps; ++f) dx[f] = -1;
  }
  std::vector<std::int16_t> words = dy;
  words.insert(words.end(), dx.begin(), dx.end());
  words.insert(words.end(), clip.begin(), clip.end());
  return words;
}

// Handles a byte as four two-bit pixels, leftmost in the high bits. A pixel of 0 becomes 3 and any
// other becomes 0, so 0x1B, which holds 0, 1, 2, 3, gives 0xC0.
std::uint8_t translated_mask(std::uint8_t plane_byte) {
  std::uint8_t mask = 0;
  for (int shift = 6; shift >= 0; shift -= 2) {
    mask = static_cast<std::uint8_t>(mask << 2 | (((plane_byte >> shift) & 3) == 0 ? 3 : 0));
  }
  return mask;
}

// Walks the pixels in the same order as translated_mask but keeps their values, except that 1
// becomes kBlack. A pixel of 0 stays 0, exactly where the mask has both bits set.
std::uint8_t translated_image(std::uint8_t plane_byte) {
  std::uint8_t image = 0;
  for (int shift = 6; shift >= 0; shift -= 2) {
    const int value = (plane_byte >> shift) & 3;
    image = static_cast<std::uint8_t>(image << 2 | (value == 1 ? kBlack : value));
  }
  return image;
}

}  // namespace nivolt::sandbox
