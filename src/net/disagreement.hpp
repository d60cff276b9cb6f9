#pragma once
// When the two games disagree: each side sends its state texts of the last frame both agreed
// on and the first they did not, puts the other side's together from their pieces, and writes
// both into a file of its own data folder, under a name made here, never by the peer.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "net/messages.hpp"
#include "net/net_round.hpp"
#include "net/session.hpp"

namespace nivolt::net {

// The other side's two texts, filled in from state-text events.
struct PeerStateTexts {
  std::array<std::string, 2> text{};
  std::array<std::size_t, 2> received{};
  std::array<std::size_t, 2> total{};
  std::array<bool, 2> started{};
  std::array<std::uint32_t, 2> frame{};  // the frame each text is of, set by its first piece
  bool complete() const { return started[0] && started[1] && received[0] == total[0] && received[1] == total[1]; }
};

// Takes one piece; pieces that do not fit the text they claim to belong to (its length or its
// frame) are dropped.
void take_state_text(PeerStateTexts& texts, const StateText& piece);

// Queues this side's texts of both frames (as kept by the round) as state-text events.
void send_state_texts(Session& session, const NetRound& round, std::uint32_t agreed, std::uint32_t disagreed);

// The text this side kept of a confirmed frame, or a line saying it was no longer kept.
std::string kept_state_text(const NetRound& round, std::uint32_t frame);

std::filesystem::path disagreement_file_name(const std::filesystem::path& folder, std::uint32_t frame);

std::string disagreement_report(std::uint32_t agreed, std::uint32_t disagreed, const std::string& mine_agreed,
                                const std::string& mine_disagreed, const std::string& theirs_agreed,
                                const std::string& theirs_disagreed);

// The program's version and the SHA-256 of the files a round reads (vantor.exe, TRAP.PIC from
// the game folder; zeros for a TRAP.PIC that cannot be read).
Identity game_identity(std::string version, ByteView executable, const std::filesystem::path& originals_folder);

}  // namespace nivolt::net
