#pragma once
// The names SDL gives the keys of a keyboard by their place on it (scancodes), kept here so
// that a settings file can be checked before any window opens. A scancode is the key's USB
// usage number, the same on every system and under every keyboard layout.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace nivolt {

using Scancode = std::uint16_t;

// SDL's keyboard state has one byte per scancode below this.
inline constexpr std::size_t scancode_count = 512;

struct NamedKey {
  Scancode code = 0;
  std::string_view name;
};

// Every key SDL names, by rising scancode.
std::span<const NamedKey> named_keys();

// The key's name; empty for a number that names no key.
std::string_view scancode_name(Scancode code);

// The key with this name, letters in any case. Where two keys share a name the lower
// scancode wins, as it does in SDL.
std::optional<Scancode> scancode_named(std::string_view name);

}  // namespace nivolt
