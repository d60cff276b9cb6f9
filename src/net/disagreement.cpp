/*
 * Exchanges the two machines' game states after a disagreement and turns them into a readable
 * report. Each side looks up its kept text for the last agreed and the first disagreed frame, and
 * send_state_texts sends both in pieces. take_state_text puts the peer's pieces together again,
 * with index 0 for the agreed frame and 1 for the disagreed one on both sides. disagreement_report
 * then sets the four texts side by side. game_identity separately gathers a version and file
 * digests.
 */
#include "net/disagreement.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "util/files.hpp"
#include "util/sha256.hpp"

namespace nivolt::net {

namespace {

Sha256 sha256_bytes(ByteView bytes) {
  const std::string hex = sha256_hex(bytes);
  // Works for lowercase hex digits only: "3f" gives 3 and 15, which join to 63. Digest bytes
  // without a digit pair stay 0.
  const auto nibble = [](char c) { return static_cast<std::uint8_t>(c <= '9' ? c - '0' : c - 'a' + 10); };
  Sha256 digest{};
  for (std::size_t i = 0; i < digest.size() && 2 * i + 1 < hex.size(); ++i)
    digest[i] = static_cast<std::uint8_t>(nibble(hex[2 * i]) << 4 | nibble(hex[2 * i + 1]));
  return digest;
}

void send_text(Session& session, std::uint32_t frame, std::uint8_t which, const std::string& text) {
  // Longer texts are cut here, and each piece carries the shortened total. An empty text sends no
  // piece at all.
  const std::size_t total = std::min(text.size(), max_state_text_bytes);
  for (std::size_t offset = 0; offset < total; offset += state_text_piece_bytes) {
    const std::size_t length = std::min(state_text_piece_bytes, total - offset);
    send_event(session, EventKind::state_text,
               StateText{frame, which, static_cast<std::uint16_t>(total), static_cast<std::uint16_t>(offset),
                         text.substr(offset, length)});
  }
}

}  // namespace

void take_state_text(PeerStateTexts& texts, const StateText& piece) {
  const std::size_t which = piece.which;
  if (which > 1) return;
  // The first piece fixes the frame and total for its index. The text is filled with spaces to
  // full length at once, so pieces can arrive in any order and a gap shows as blanks.
  if (!texts.started[which]) {
    texts.started[which] = true;
    texts.total[which] = piece.total;
    texts.frame[which] = piece.frame;
    texts.text[which].assign(piece.total, ' ');
  }
  // The end check keeps the replacement inside the text, which therefore never changes length.
  if (piece.frame != texts.frame[which] || piece.total != texts.total[which] || piece.offset + piece.piece.size() > texts.total[which]) return;
  texts.text[which].replace(piece.offset, piece.piece.size(), piece.piece);
  texts.received[which] = std::min(texts.total[which], texts.received[which] + piece.piece.size());
}

std::string kept_state_text(const NetRound& round, std::uint32_t frame) {
  for (const StateTextEntry& entry : round.state_texts) {
    if (entry.frame == frame) return entry.text;
  }
  // This sentence stands in for the text, so the peer receives it like a real state.
  return fmt::format("(the state of frame {} was no longer kept)\n", frame);
}

void send_state_texts(Session& session, const NetRound& round, std::uint32_t agreed, std::uint32_t disagreed) {
  send_text(session, agreed, 0, kept_state_text(round, agreed));
  send_text(session, disagreed, 1, kept_state_text(round, disagreed));
}

std::filesystem::path disagreement_file_name(const std::filesystem::path& folder, std::uint32_t frame) {
  return folder / fmt::format("nivolt-disagreement-frame-{}.txt", frame);
}

std::string disagreement_report(std::uint32_t agreed, std::uint32_t disagreed, const std::string& mine_agreed,
                                const std::string& mine_disagreed, const std::string& theirs_agreed,
                                const std::string& theirs_disagreed) {
  // The peer's text is shown as plain text, whatever bytes it holds.
  const auto plain = [](std::string text) {
    for (char& c : text) {
      // Bytes from 0x80 up fail one of the two comparisons whether char is signed or not; tabs and
      // carriage returns become '?' too, and only line ends survive.
      if ((c < ' ' || c > '~') && c != '\n') c = '?';
    }
    return text;
  };
  auto section = [](std::string_view title, const std::string& text) {
    std::string out = fmt::format("== {}\n{}", title, text);
    // Without a closing line end the next section's title would run on from this text.
    if (!out.ends_with('\n')) out += '\n';
    return out;
  };
  return fmt::format("nivolt: the two games disagree from frame {}; the last frame both agreed on is {}\n\n", disagreed,
                     agreed) +
         section(fmt::format("this machine, frame {}", agreed), mine_agreed) +
         section(fmt::format("the other machine, frame {}", agreed), plain(theirs_agreed)) +
         section(fmt::format("this machine, frame {}", disagreed), mine_disagreed) +
         section(fmt::format("the other machine, frame {}", disagreed), plain(theirs_disagreed));
}

Identity game_identity(std::string version, ByteView executable, const std::filesystem::path& originals_folder) {
  Identity identity;
  identity.version = std::move(version);
  identity.files.push_back({"vantor.exe", sha256_bytes(executable)});
  const auto screen = read_file(originals_folder / "TRAP.PIC");
  // An unreadable file is no error here: its entry stays in the list with a digest of zeros.
  identity.files.push_back({"TRAP.PIC", screen ? sha256_bytes(*screen) : Sha256{}});
  return identity;
}

}  // namespace nivolt::net
