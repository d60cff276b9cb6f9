#pragma once
// A strict little JSON reader for checking JSON lines in tests: it accepts exactly the
// JSON grammar (no trailing commas, no bare words) and keeps object keys in the order
// they were written, so a test can check the order as well as the values.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nivolt::test {

struct JsonValue {
  enum class Kind { null, boolean, number, string, array, object };
  Kind kind = Kind::null;
  bool boolean = false;
  std::string text;               // a string's contents, or a number as written
  std::vector<JsonValue> items;   // array items, or object values
  std::vector<std::string> keys;  // object keys, in order

  const JsonValue* find(std::string_view key) const {
    for (std::size_t n = 0; n < keys.size(); ++n) {
      if (keys[n] == key) return &items[n];
    }
    return nullptr;
  }
  const JsonValue& at(std::string_view key) const {
    static const JsonValue missing;
    const JsonValue* value = find(key);
    return value ? *value : missing;
  }
  // The number as an integer; none for anything that is not a plain integer.
  std::optional<std::int64_t> integer() const {
    if (kind != Kind::number || text.find_first_of(".eE") != std::string::npos) return std::nullopt;
    return std::stoll(text);
  }
};

class JsonReader {
 public:
  // The value when the text is exactly one JSON value (surrounding white space allowed).
  static std::optional<JsonValue> parse(std::string_view text) {
    JsonReader reader(text);
    auto value = reader.value(0);
    reader.skip_space();
    if (!value || reader.pos_ != text.size()) return std::nullopt;
    return value;
  }

 private:
  explicit JsonReader(std::string_view text) : text_(text) {}

  void skip_space() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }
  bool take(char c) {
    skip_space();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool take_word(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  std::optional<JsonValue> value(int depth) {
    if (depth > 64) return std::nullopt;
    skip_space();
    if (pos_ >= text_.size()) return std::nullopt;
    JsonValue v;
    const char c = text_[pos_];
    if (c == '{') return object(depth);
    if (c == '[') return array(depth);
    if (c == '"') {
      auto s = string();
      if (!s) return std::nullopt;
      v.kind = JsonValue::Kind::string;
      v.text = *s;
      return v;
    }
    for (const bool flag : {true, false}) {
      if (take_word(flag ? "true" : "false")) {
        v.kind = JsonValue::Kind::boolean;
        v.boolean = flag;
        return v;
      }
    }
    if (take_word("null")) return v;
    return number();
  }

  std::optional<JsonValue> object(int depth) {
    ++pos_;
    JsonValue v;
    v.kind = JsonValue::Kind::object;
    if (take('}')) return v;
    do {
      skip_space();
      auto key = string();
      if (!key || !take(':')) return std::nullopt;
      auto item = value(depth + 1);
      if (!item) return std::nullopt;
      v.keys.push_back(*key);
      v.items.push_back(*item);
    } while (take(','));
    if (!take('}')) return std::nullopt;
    return v;
  }

  std::optional<JsonValue> array(int depth) {
    ++pos_;
    JsonValue v;
    v.kind = JsonValue::Kind::array;
    if (take(']')) return v;
    do {
      auto item = value(depth + 1);
      if (!item) return std::nullopt;
      v.items.push_back(*item);
    } while (take(','));
    if (!take(']')) return std::nullopt;
    return v;
  }

  // Plain strings only: the lines under test never need escapes, so any is refused.
  std::optional<std::string> string() {
    if (pos_ >= text_.size() || text_[pos_] != '"') return std::nullopt;
    const std::size_t end = text_.find('"', pos_ + 1);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view body = text_.substr(pos_ + 1, end - pos_ - 1);
    for (const char ch : body) {
      if (ch == '\\' || static_cast<unsigned char>(ch) < 0x20) return std::nullopt;
    }
    pos_ = end + 1;
    return std::string(body);
  }

  std::optional<JsonValue> number() {
    const std::size_t start = pos_;
    auto digits = [&] {
      const std::size_t from = pos_;
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      return pos_ - from;
    };
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    const std::size_t int_start = pos_;
    const std::size_t int_digits = digits();
    if (int_digits == 0 || (int_digits > 1 && text_[int_start] == '0')) return std::nullopt;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      if (digits() == 0) return std::nullopt;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (digits() == 0) return std::nullopt;
    }
    JsonValue v;
    v.kind = JsonValue::Kind::number;
    v.text = std::string(text_.substr(start, pos_ - start));
    return v;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace nivolt::test
