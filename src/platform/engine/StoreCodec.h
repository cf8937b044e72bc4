#pragma once
// How settings-store values are written as text: in the database (one TEXT column), and in
// `dogsim store list` / `dump store` lines, which must parse back whatever a key or value holds.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace dog {

enum class StoreType { Int, Float, String };
const char* StoreTypeName(StoreType type);  // "int", "float", "string"
std::optional<StoreType> StoreTypeNamed(std::string_view name);

struct StoreEntry {
    std::string key;
    StoreType type;
    std::string value;  // as text; floats in their shortest exact form
};

using StoredValue = std::variant<int, float, std::string>;  // index matches StoreType

// Text of a value as stored and listed; `buf` holds the digits of a number.
std::string_view EncodeValue(const StoredValue& v, std::array<char, 64>& buf);
// The value a stored row means, or nullopt for an unknown type or a number that is not
// wholly one of its type.
std::optional<StoredValue> DecodeValue(std::string_view type, std::string text);

// A word as one token of a listing line: bare when it is plain printable ASCII without
// spaces, quotes or backslashes, else in double quotes with \" \\ \n \r \t and \xHH escapes.
std::string QuoteWord(std::string_view word);
// "KEY TYPE VALUE", each part quoted as needed; ParseStoreLine gives back the same entry.
std::string FormatStoreLine(const StoreEntry& e);
std::optional<StoreEntry> ParseStoreLine(std::string_view line);

}  // namespace dog
