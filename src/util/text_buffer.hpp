#pragma once
// Text put together piece by piece for lines written tens of thousands of times a run: the
// pieces go into a small local buffer, numbers are written directly, and the buffer is added
// to the string it serves only when it fills up and at the end. No format string is parsed.

#include <array>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace nivolt {

template <typename T>
concept WholeNumber = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

class TextBuffer {
 public:
  explicit TextBuffer(std::string& out) : out_(out) {}
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;
  ~TextBuffer() { flush(); }

  void text(std::string_view part) {
    if (part.size() > room()) {
      flush();
      if (part.size() > buffer_.size()) {
        out_.append(part);
        return;
      }
    }
    std::memcpy(at_, part.data(), part.size());
    at_ += part.size();
  }

  // A string literal: its length is known here, so the copy is a few moves, not a call.
  template <std::size_t N>
  void literal(const char (&part)[N]) {
    static_assert(N <= 256, "a long text goes through text()");
    make_room(N - 1);
    std::memcpy(at_, part, N - 1);
    at_ += N - 1;
  }

  void letter(char c) {
    make_room(1);
    *at_++ = c;
  }

  // In decimal, with a minus sign when negative.
  template <WholeNumber T>
  void number(T value) {
    make_room(number_room);
    at_ = std::to_chars(at_, buffer_.data() + buffer_.size(), value).ptr;
  }

  void boolean(bool value) { text(value ? std::string_view("true") : std::string_view("false")); }

  // "0x" and the value in lower-case hexadecimal, zero-padded to `digits` digits (at most 8).
  void hex(std::uint32_t value, int digits) {
    constexpr char hex_digits[] = "0123456789abcdef";
    make_room(2 + 8);
    *at_++ = '0';
    *at_++ = 'x';
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) *at_++ = hex_digits[(value >> shift) & 0xF];
  }

  // Adds what has been put down so far to the string.
  void flush() {
    out_.append(buffer_.data(), static_cast<std::size_t>(at_ - buffer_.data()));
    at_ = buffer_.data();
  }

 private:
  static constexpr std::size_t number_room = 24;  // a 64-bit number with its sign

  std::size_t room() const { return static_cast<std::size_t>(buffer_.data() + buffer_.size() - at_); }
  void make_room(std::size_t bytes) {
    if (room() < bytes) flush();
  }

  std::string& out_;
  std::array<char, 4096> buffer_;
  char* at_ = buffer_.data();
};

}  // namespace nivolt
