// The settings store's text codecs: a listing line parses back to what was listed, and a
// stored value decodes only when it is wholly of its type and then encodes to the same value.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/engine/StoreCodec.h"

namespace {

bool Same(const dog::StoredValue& a, const dog::StoredValue& b) {
    if (a.index() != b.index()) return false;
    if (a.index() == 1) {  // by bits, so NaN matches itself
        const float x = std::get<float>(a), y = std::get<float>(b);
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // 1. The bytes as a listing line: if they parse, formatting gives a line that parses the same.
    if (const auto entry = dog::ParseStoreLine(bytes)) {
        const auto again = dog::ParseStoreLine(dog::FormatStoreLine(*entry));
        if (!again || again->key != entry->key || again->type != entry->type ||
            again->value != entry->value)
            std::abort();
    }

    // 2. The bytes as a key and a value (split at the first NUL): they list and parse back.
    const std::size_t cut = bytes.find('\0');
    const std::string key(bytes.substr(0, cut));
    const std::string value(cut == std::string_view::npos ? "" : bytes.substr(cut + 1));
    const dog::StoreEntry e{key, dog::StoreType::String, value};
    const auto back = dog::ParseStoreLine(dog::FormatStoreLine(e));
    if (!back || back->key != key || back->value != value) std::abort();

    // 3. The bytes as a stored int or float: decoding then encoding is stable.
    for (const char* type : {"int", "float", "string"}) {
        if (const auto v = dog::DecodeValue(type, std::string(bytes))) {
            std::array<char, 64> buf;
            const auto twice = dog::DecodeValue(type, std::string(dog::EncodeValue(*v, buf)));
            if (!twice || !Same(*v, *twice)) std::abort();
        }
    }
    return 0;
}
