/*
 * Converts typed values to text and back, and packs a key, type and value into one line that can
 * be split again. EncodeValue and DecodeValue handle a lone value, with the type name carried
 * separately. FormatStoreLine quotes key and value through QuoteWord, and ParseStoreLine undoes
 * that with three TakeWord calls. Quoting and reading share the Bare test, so a change to one
 * side's escapes needs the same change on the other. Nothing here keeps state, and malformed text
 * gives nullopt.
 */
#include "platform/engine/StoreCodec.h"

#include <charconv>

namespace dog {

namespace {

// The whole text must be the number: "12x" stops before the x and fails, as do "3.5" read as an
// int, a leading space or plus sign, and a value out of range.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Bytes from 0x80 up are not bare, so a word with UTF-8 text outside ASCII gets quoted.
bool Bare(unsigned char c) {
    return c > 0x20 && c < 0x7f && c != '"' && c != '\\';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One token from the front of `rest`, which it consumes with the space after it.
std::optional<std::string> TakeWord(std::string_view& rest) {
    if (rest.empty()) return std::nullopt;
    std::string out;
    std::size_t i = 0;
    if (rest[0] != '"') {
        while (i < rest.size() && rest[i] != ' ') {
            if (!Bare(static_cast<unsigned char>(rest[i]))) return std::nullopt;
            out += rest[i++];
        }
        if (out.empty()) return std::nullopt;  // two spaces in a row
    } else {
        for (i = 1;; ++i) {
            if (i >= rest.size()) return std::nullopt;  // unterminated
            char c = rest[i];
            if (c == '"') {
                ++i;
                break;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (++i >= rest.size()) return std::nullopt;
            switch (rest[i]) {
                case '"':
                case '\\':
                    out += rest[i];
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'x': {
                    // Both digits must lie inside the text before either is read, and lo stays -1
                    // when hi is bad, so one test covers every failure. For \x1b, hi is 1 and lo
                    // is 11, giving 27.
                    const int hi = i + 2 < rest.size() ? HexDigit(rest[i + 1]) : -1;
                    const int lo = hi >= 0 ? HexDigit(rest[i + 2]) : -1;
                    if (lo < 0) return std::nullopt;
                    out += static_cast<char>(hi * 16 + lo);
                    // Stops on the second digit; the loop's own ++i steps past it.
                    i += 2;
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
    }
    // Only a quoted word can fail here: "a"b has text right after the closing quote.
    if (i < rest.size() && rest[i] != ' ') return std::nullopt;
    rest.remove_prefix(i < rest.size() ? i + 1 : i);
    return out;
}

}  // namespace

const char* StoreTypeName(StoreType type) {
    switch (type) {
        case StoreType::Int:
            return "int";
        case StoreType::Float:
            return "float";
        case StoreType::String:
            return "string";
    }
    return "?";
}

// Matches exactly, case included. A new StoreType must join this list as well as the switch above,
// or its name will not be read back.
std::optional<StoreType> StoreTypeNamed(std::string_view name) {
    for (StoreType t : {StoreType::Int, StoreType::Float, StoreType::String})
        if (name == StoreTypeName(t)) return t;
    return std::nullopt;
}

// The result is a view into `v` for a string and into `buf` for a number, so both must outlive it.
std::string_view EncodeValue(const StoredValue& v, std::array<char, 64>& buf) {
    if (const auto* s = std::get_if<std::string>(&v)) {
        return *s;
    }
    char* first = buf.data();
    char* last = buf.data() + buf.size();
    // 64 chars always hold an int or a float, so to_chars cannot fail here.
    const std::to_chars_result r = v.index() == 0 ? std::to_chars(first, last, std::get<int>(v))
                                                  : std::to_chars(first, last, std::get<float>(v));
    return {first, static_cast<std::size_t>(r.ptr - first)};
}

std::optional<StoredValue> DecodeValue(std::string_view type, std::string text) {
    if (type == "int") {
        if (int i = 0; ParseNumber(text, i)) {
            return i;
        }
    } else if (type == "float") {
        if (float f = 0; ParseNumber(text, f)) {
            return f;
        }
    } else if (type == "string") {
        return text;
    }
    return std::nullopt;
}

std::string QuoteWord(std::string_view word) {
    // An empty word is written as "" because TakeWord rejects an empty bare one.
    bool bare = !word.empty();
    for (unsigned char c : word) bare = bare && Bare(c);
    if (bare) return std::string(word);
    std::string out = "\"";
    for (unsigned char c : word) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    constexpr char kHex[] = "0123456789abcdef";
                    out += "\\x";
                    // Always two digits, as TakeWord expects: byte 0x1b gives 1 and b.
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += static_cast<char>(c);  // UTF-8 text stays readable
                }
        }
    }
    return out + "\"";
}

std::string FormatStoreLine(const StoreEntry& e) {
    return QuoteWord(e.key) + ' ' + StoreTypeName(e.type) + ' ' + QuoteWord(e.value);
}

// Each word is taken only if the one before it was, and a fourth word fails the line. The value is
// not checked against its type here, so `k int abc` parses; DecodeValue makes that check.
std::optional<StoreEntry> ParseStoreLine(std::string_view line) {
    std::string_view rest = line;
    auto key = TakeWord(rest);
    auto type = key ? TakeWord(rest) : std::nullopt;
    auto value = type ? TakeWord(rest) : std::nullopt;
    if (!value || !rest.empty()) return std::nullopt;
    const std::optional<StoreType> t = StoreTypeNamed(*type);
    if (!t) return std::nullopt;
    return StoreEntry{std::move(*key), *t, std::move(*value)};
}

}  // namespace dog
