#pragma once
// Text put together piece by piece for lines written tens of thousands of times a run: the
// pieces go into a small local buffer, numbers are written directly, and the buffer is added
// to the string it serves only when it fills up and at the end. No format string is parsed.
// The small pieces are always inlined: a line puts down a few hundred of them, and a call
// for each costs more than the piece.

#include <array>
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
  [[gnu::always_inline]] void literal(const char (&part)[N]) {
    static_assert(N <= 256, "a long text goes through text()");
    make_room(N - 1);
    std::memcpy(at_, part, N - 1);
    at_ += N - 1;
  }

  [[gnu::always_inline]] void letter(char c) {
    make_room(1);
    *at_++ = c;
  }

  // In decimal, with a minus sign when negative.
  template <WholeNumber T>
  [[gnu::always_inline]] void number(T value) {
    make_room(number_room);
    using Magnitude = std::conditional_t<(sizeof(T) > 4), std::uint64_t, std::uint32_t>;
    auto magnitude = static_cast<Magnitude>(value);
    if constexpr (std::is_signed_v<T>) {
      if (value < 0) {
        *at_++ = '-';
        magnitude = Magnitude{0} - magnitude;
      }
    }
    at_ = put_decimal(at_, magnitude);
  }

  [[gnu::always_inline]] void boolean(bool value) {
    if (value) {
      literal("true");
    } else {
      literal("false");
    }
  }

  // "0x" and the value in lower-case hexadecimal, zero-padded to `digits` digits (at most 8).
  [[gnu::always_inline]] void hex(std::uint32_t value, int digits) {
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

  // The digits two at a time from the right, into exactly as many places as they need.
  template <typename U>
  [[gnu::always_inline]] static char* put_decimal(char* at, U value) {
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    std::size_t digits = 1;
    for (U rest = value; rest >= 10; rest /= 10) ++digits;
    char* const end = at + digits;
    char* next = end;
    for (; value >= 100; value /= 100) {
      next -= 2;
      std::memcpy(next, pairs + 2 * (value % 100), 2);
    }
    if (value >= 10) {
      std::memcpy(next - 2, pairs + 2 * value, 2);
    } else {
      next[-1] = static_cast<char>('0' + value);
    }
    return end;
  }

  [[gnu::always_inline]] std::size_t room() const {
    return static_cast<std::size_t>(buffer_.data() + buffer_.size() - at_);
  }
  [[gnu::always_inline]] void make_room(std::size_t bytes) {
    if (room() < bytes) [[unlikely]] {
      flush();
    }
  }

  std::string& out_;
  std::array<char, 4096> buffer_;
  char* at_ = buffer_.data();
};

}  // namespace nivolt
