/*
 * Sets up a round, plays its ticks with scripted or made-up keys, and writes what the request asks
 * for along the way and at the end. run_round builds the round; play_ticks then chooses the keys,
 * advances the state and hands each tick to record_tick; finish completes the streamed texts,
 * writes the single files and gathers the report lines. TickOutputs carries the open outputs and
 * counts between these stages, so it is built before the first tick and used until finish returns.
 * A failure that reaches run_round ends the run, and the caller gets its message in place of the
 * lines.
 */
#include "app/round_runner.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "app/layout_lines.hpp"
#include "app/object_dump.hpp"
#include "app/output_text.hpp"
#include "app/retreat_keys.hpp"
#include "app/streamed_text.hpp"
#include "app/trace_csv.hpp"
#include "engine/round.hpp"
#include "engine/state_line.hpp"
#include "frontend/make_round.hpp"
#include "render/bmp.hpp"
#include "render/picture_file.hpp"
#include "render/round_frame.hpp"
#include "util/files.hpp"
#include "util/text_buffer.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

using Status = std::expected<void, std::string>;

// The part of the live segment a --demo-ds snapshot holds: the game's variables.
constexpr std::size_t snapshot_start = 0x2400;
// 0x1020, or 4128, bytes; the byte at 0x3420 is not included.
constexpr std::size_t snapshot_length = 0x3420 - snapshot_start;

// Room made up front for the texts a run collects, so a long run does not copy them over and
// over as they grow; beyond this they grow as needed.
constexpr std::uint64_t reserved_bytes = std::uint64_t{64} << 20;
// The two estimates only size the reservation: a longer row or line is still written whole.
constexpr std::size_t trace_row_estimate = 128;
constexpr std::size_t state_line_estimate = 2048;

// A folder that is created the first time something goes into it.
struct OutputFolder {
  std::filesystem::path path;
  bool made = false;

  // `made` is set only on success, so a failed creation is tried again at the next call.
  Status ensure() {
    if (made) return {};
    auto created = create_folders(path);
    if (created) made = true;
    return created;
  }
};

// The pictures of a --shot-every series. The ticks between two game frames mostly draw what the
// tick before drew; the file built for that frame is then written again as it is.
struct PictureSeries {
  std::filesystem::path path;
  std::optional<SeriesFolder> folder;  // once the first picture is taken
  PictureFormat format = PictureFormat::bmp;
  std::optional<Frame> drawn;  // the frame `file` was built from
  Bytes file;
};

// What the ticks write as they go: files, and the texts handed to their files as they grow.
struct TickOutputs {
  // Held by reference, so the request must outlive this object.
  const RunnerRequest& request;
  std::optional<StreamedText> csv;
  // Declared after `csv` so that it is destroyed first, while the text it writes to still exists.
  std::optional<TraceRows> csv_rows;  // gathers rows for `csv`; flushed before its text is passed on
  std::optional<StreamedText> state_lines;
  std::uint64_t state_line_count = 0;
  std::optional<OutputFolder> snapshots;
  std::optional<PictureSeries> pictures;
  std::uint64_t written = 0;  // snapshots and pictures, for the summary

  // The order matters for the trace: `csv` must exist and its text must hold the header before the
  // row gatherer is attached to that text.
  explicit TickOutputs(const RunnerRequest& request_in) : request(request_in) {
    if (request.demo_ds) snapshots = OutputFolder{*request.demo_ds};
    if (shooting()) {
      pictures.emplace();
      pictures->path = request.shot_every->path;
      pictures->format = request.shot_every_format;
    }
    if (request.trace) {
      csv = start_streamed_text(*request.trace);
      csv->text = trace_csv_header;
      csv_rows.emplace(csv->text);
    }
    if (request.state_every) state_lines = start_streamed_text(request.state_every->path);
  }
  // A copied `csv_rows` would go on feeding the text of the original, not that of the copy.
  TickOutputs(const TickOutputs&) = delete;
  TickOutputs& operator=(const TickOutputs&) = delete;

  // An interval of 0 turns the series off altogether, including the picture finish takes. A
  // state_every interval of 0 is different: its output is still started and finished, with no
  // lines in it.
  bool shooting() const { return request.shot_every && request.shot_every->ticks != 0; }
};

void reserve_outputs(TickOutputs& outputs, std::uint64_t ticks) {
  const RunnerRequest& request = outputs.request;
  // Limiting the line count before multiplying keeps the product within 64 MiB and free of
  // overflow. At 128 bytes a row, 10000 ticks reserve 1280000 bytes, while a million ticks are
  // held to 524288 rows.
  const auto room = [](std::uint64_t lines, std::size_t line_bytes) {
    return static_cast<std::size_t>(std::min(lines, reserved_bytes / line_bytes) * line_bytes);
  };
  if (outputs.csv && !outputs.csv->file) reserve_output(outputs.csv->text, room(ticks, trace_row_estimate));
  // The test for 0 also protects the division below.
  if (outputs.state_lines && !outputs.state_lines->file && request.state_every->ticks != 0) {
    reserve_output(outputs.state_lines->text, room(ticks / request.state_every->ticks, state_line_estimate));
  }
}

// An interval of 0 matches no tick and never reaches the remainder; an interval of 50 matches
// ticks 50, 100 and so on.
bool every(std::uint64_t tick, std::uint32_t interval) { return interval != 0 && tick % interval == 0; }

// BMP, or PNG for a name ending in .png.
Status write_round_picture(const Round& round, const std::filesystem::path& path, bool markers) {
  const auto file =
      build_picture(picture_format_of(path), compose_round_frame(round.state, round.surround, markers), palette_1);
  if (!file) return std::unexpected(path_text(path) + ": " + file.error());
  return write_file(path, *file);
}

// Files are named after the game frame, not the tick: frame 7 gives f00007.bin.
Status write_snapshot(const RoundState& state, OutputFolder& folder) {
  if (auto made = folder.ensure(); !made) return made;
  return write_file(folder.path / fmt::format("f{:05}.bin", state.game_frame),
                    slice(state.objects, snapshot_start, snapshot_length));
}

// The folder is opened at the first picture, so a run that fails earlier does not touch it. Each
// picture is composed afresh, but its file is rebuilt only when the frame differs from the last
// one built.
Status write_tick_picture(const Round& round, PictureSeries& series, std::uint64_t tick, bool markers) {
  if (!series.folder) {
    auto opened = open_series_folder(series.path);
    if (!opened) return std::unexpected(std::move(opened.error()));
    series.folder = std::move(*opened);
  }
  const std::string name = trace_frame_name(tick, series.format);
  const Frame frame = compose_round_frame(round.state, round.surround, markers);
  // An unset `drawn` differs from every frame, so the first picture is always built.
  if (series.drawn != frame) {
    // Cleared before `file` is touched: if the build fails, no frame is left claiming to match
    // those bytes.
    series.drawn.reset();
    if (series.format == PictureFormat::bmp) {
      series.file.resize(bmp_file_bytes);
      fill_bmp(std::span<std::uint8_t, bmp_file_bytes>(series.file.data(), bmp_file_bytes), frame, palette_1);
    } else {
      auto file = build_picture(series.format, frame, palette_1);
      if (!file) return std::unexpected(path_text(series.path / name) + ": " + file.error());
      series.file = std::move(*file);
    }
    series.drawn = frame;
  }
  return write_series_file(*series.folder, name, series.file);
}

// Steps c to g of one tick, after the round has advanced.
Status record_tick(const Round& round, TickOutputs& outputs, std::uint64_t tick, bool frame_done) {
  const RoundState& state = round.state;
  const RunnerRequest& request = outputs.request;
  if (request.sound_dump) write_speaker_trace(*request.sound_dump, tick, state.speaker);
  if (outputs.state_lines && every(tick, request.state_every->ticks)) {
    append_state_line(outputs.state_lines->text, state, round.surround.has_value());
    ++outputs.state_line_count;
    pass_on(*outputs.state_lines);
  }
  if (outputs.csv_rows) {
    append_trace_row(*outputs.csv_rows, state, tick, frame_done);
    pass_on(*outputs.csv);
  }
  if (outputs.snapshots && frame_done) {
    if (auto written = write_snapshot(state, *outputs.snapshots); !written) return written;
    ++outputs.written;
  }
  if (outputs.pictures && every(tick, request.shot_every->ticks)) {
    if (auto written = write_tick_picture(round, *outputs.pictures, tick, request.marker); !written) return written;
    ++outputs.written;
  }
  return {};
}

Status play_ticks(Round& round, std::span<const InputRun> inputs, std::uint64_t ticks, TickOutputs& outputs) {
  RoundState& state = round.state;
  const RunnerRequest& request = outputs.request;
  // Settled once before the first tick, so the same vantor retreats for the whole run.
  const std::size_t retreating = retreating_vantor(state.computer_wanted[0]);
  InputCursor cursor{inputs};
  for (std::uint64_t played = 0; played < ticks; ++played) {
    const std::uint64_t tick = played + 1;
    const TickKeys* listed = cursor.next();
    // When retreating, the script's keys are dropped, though its length still limits the run
    // through ticks_to_play. retreat_keys has to see the state before the tick below changes it.
    const TickKeys keys = request.retreat ? retreat_keys(state, retreating, tick) : listed ? *listed : TickKeys{};
    // Qualified because the local `tick` hides the function of that name.
    const bool frame_done = nivolt::tick(state, keys);
    if (auto recorded = record_tick(round, outputs, tick, frame_done); !recorded)
      return std::unexpected(recorded.error());
  }
  return {};
}

// Low byte first whatever the machine's own byte order: 0x1234 becomes 34 12.
std::string levels_bytes(const LevelTable& levels) {
  std::string bytes;
  bytes.reserve(2 * levels.size());
  for (const std::uint16_t word : levels) {
    bytes.push_back(static_cast<char>(word & 0xFF));
    bytes.push_back(static_cast<char>(word >> 8));
  }
  return bytes;
}

const char* phase_word(Phase phase) { return phase == Phase::over ? "Over" : "Playing"; }

std::string end_word(EndReason reason) {
  switch (reason) {
    case EndReason::clock:
      return "Some(Clock)";
    case EndReason::launch:
      return "Some(Launch)";
    case EndReason::both_out:
      return "Some(BothOut)";
    case EndReason::none:
      break;
  }
  // Reached for EndReason::none, and for any value without a case of its own.
  return "None";
}

// The island is stored from 0 and shown from 1. Position and screen are those of vantor 0 alone.
std::string summary_line(const RoundState& state, std::uint64_t written, bool end_suffix) {
  const VantorState& first = state.vantors[0];
  std::string line =
      fmt::format("engine: island {} players {} ticks {} clock {}s phase {} screen {} x {} y {} map_x {} shots {}",
                  state.world.island + 1, state.players, state.tick, state.clock_secs, phase_word(state.phase),
                  first.screen, to_units(first.x), to_units(first.y), first.map_x, written);
  if (end_suffix) line += fmt::format(" end {} end_tick {}", end_word(state.end_reason), state.end_tick);
  return line;
}

// Everything after the last tick, in its order; the lines are appended to `lines`.
Status finish(const Round& round, TickOutputs& outputs, std::uint64_t ticks, std::vector<std::string>& lines) {
  const RoundState& state = round.state;
  const RunnerRequest& request = outputs.request;
  if (outputs.pictures) {
    // Takes the closing state whether or not the interval falls on it, and leaves it out of the
    // count. With 120 ticks and an interval of 50, the pictures of ticks 50 and 100 count as 2 and
    // that of tick 120 is extra. If the last tick was already pictured, the same name is written
    // again.
    if (auto written = write_tick_picture(round, *outputs.pictures, ticks, request.marker); !written) return written;
  }
  if (request.trace) {
    // Rows still held by the gatherer would be missing from the file if the text were finished
    // first.
    outputs.csv_rows->out.flush();
    if (auto written = finish_streamed_text(*outputs.csv); !written) return written;
    lines.push_back(fmt::format("wrote {}", request.trace->string()));
  }
  if (request.state_every) {
    if (auto written = finish_streamed_text(*outputs.state_lines); !written) return written;
    lines.push_back(
        fmt::format("wrote {} ({} state line(s))", path_text(request.state_every->path), outputs.state_line_count));
  }
  if (request.levels_out) {
    if (auto written = write_file(*request.levels_out, levels_bytes(state.world.level_words)); !written) return written;
    lines.push_back(fmt::format("wrote {} (10 x 12 level words)", request.levels_out->string()));
  }
  if (request.shot) {
    if (auto written = write_round_picture(round, *request.shot, request.marker); !written) return written;
    lines.push_back(fmt::format("wrote {}", request.shot->string()));
  }
  if (request.state) {
    if (auto written = write_file(*request.state, state_line(state, round.surround.has_value())); !written)
      return written;
    lines.push_back(fmt::format("wrote {}", request.state->string()));
  }
  if (request.dump_objects) {
    for (std::string& line : object_dump_lines(state)) lines.push_back(std::move(line));
  }
  lines.push_back(summary_line(state, outputs.written, request.end_suffix));
  return {};
}

}  // namespace

// `upto` can only shorten a run: with 300 ticks listed, 200 gives 200 and 500 gives 300.
std::uint64_t ticks_to_play(std::span<const InputRun> inputs, std::optional<std::uint64_t> upto) {
  const std::uint64_t listed = total_ticks(inputs);
  if (upto && listed >= *upto) return *upto;
  return listed;
}

std::expected<std::vector<std::string>, std::string> run_round(const RunnerInput& input, const RunnerRequest& request) {
  auto made = make_round(input.executable, input.setup, input.surround, input.verbose);
  if (!made) return std::unexpected(std::move(made.error()));
  Round& round = *made;
  RoundState& state = round.state;

  std::vector<std::string> lines;
  // Taken before any tick, so the lines describe the round as it was set up.
  if (request.layout) lines = layout_lines(state);
  if (request.dump_check) {
    auto checked = run_dump_check(state, *request.dump_check);
    if (!checked) return std::unexpected(std::move(checked.error()));
    for (std::string& line : *checked) lines.push_back(std::move(line));
    // The check replaces the run: it returns before TickOutputs is built, so no tick is played and
    // no requested output is started.
    return lines;
  }

  TickOutputs outputs(request);
  const std::uint64_t ticks = ticks_to_play(input.inputs, request.upto);
  reserve_outputs(outputs, ticks);
  if (auto played = play_ticks(round, input.inputs, ticks, outputs); !played) return std::unexpected(played.error());
  if (auto finished = finish(round, outputs, ticks, lines); !finished) return std::unexpected(finished.error());
  return lines;
}

}  // namespace nivolt
