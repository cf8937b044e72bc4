/*
 * Checks the one-line text form of a store entry in both directions, then the decoding of stored
 * text into typed values. FormatStoreLine turns key, type and value into a line, and
 * ParseStoreLine has to give the same three parts back or return an empty optional. DecodeValue
 * takes the type's name and the text, and yields a value when the whole text fits that type. The
 * tests share no state.
 */
#include "platform/engine/StoreCodec.h"

#include <gtest/gtest.h>

namespace dog {
namespace {

// Every listing line parses back to the entry it came from, whatever the key or value holds,
// and plain words stay bare so the common case reads as before.
TEST(StoreCodec, ListingLinesParseBackWhateverTheyHold) {
    struct Case {
        StoreEntry entry;
        const char* line;
    };
    // The string with a zero byte needs its explicit length: 3 + 1 + 4 + 1 = 9 bytes. Built from
    // the bare literal it would end after "nul".
    const std::vector<Case> cases = {
        {{"TotalScore", StoreType::Int, "1200"}, "TotalScore int 1200"},
        {{"Volume", StoreType::Float, "0.5"}, "Volume float 0.5"},
        {{"name", StoreType::String, "two words"}, "name string \"two words\""},
        {{"my key", StoreType::String, "x"}, "\"my key\" string x"},
        {{"k", StoreType::String, ""}, "k string \"\""},
        {{"k", StoreType::String, "line\nbreak\ttab\rcr"}, "k string \"line\\nbreak\\ttab\\rcr\""},
        {{"k", StoreType::String, "say \"hi\" \\o/"}, "k string \"say \\\"hi\\\" \\\\o/\""},
        {{"k", StoreType::String, std::string("nul\0bell\x07", 9)},
         "k string \"nul\\x00bell\\x07\""},
        {{"k", StoreType::String, "h\xc3\xa9llo"}, "k string \"h\xc3\xa9llo\""},
        {{"", StoreType::Int, "1"}, "\"\" int 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(FormatStoreLine(c.entry), c.line);
        const std::optional<StoreEntry> back = ParseStoreLine(c.line);
        // Has to be an ASSERT: reading through an empty optional below is undefined.
        ASSERT_TRUE(back);
        EXPECT_EQ(back->key, c.entry.key);
        EXPECT_EQ(back->type, c.entry.type);
        EXPECT_EQ(back->value, c.entry.value);
    }
}

TEST(StoreCodec, MalformedLinesAreRefused) {
    for (const char* line :
         {"", "k", "k int", "k int 1 extra", "k bool 1", "\"k int 1", "k string \"open",
          "k string \"bad \\q escape\"", "k  int 1", "k string \"x\"y", "k string \"\\x4\""}) {
        EXPECT_FALSE(ParseStoreLine(line)) << line;
    }
}

TEST(StoreCodec, StoredTextDecodesOnlyWhenWhollyOfItsType) {
    EXPECT_EQ(DecodeValue("int", "42"), StoredValue(42));
    EXPECT_EQ(DecodeValue("float", "0.25"), StoredValue(0.25f));
    EXPECT_EQ(DecodeValue("string", "12x"), StoredValue(std::string("12x")));
    // 2147483648 is one above the largest 32-bit int, and 1e39 lies beyond float's maximum of
    // about 3.4e38, so overflow is refused, not clamped.
    for (auto [type, text] :
         std::initializer_list<std::pair<const char*, const char*>>{{"int", "12x"},
                                                                    {"int", ""},
                                                                    {"int", "2147483648"},
                                                                    {"float", "1e39"},
                                                                    {"float", "abc"},
                                                                    {"bool", "1"}}) {
        EXPECT_FALSE(DecodeValue(type, text)) << type << " " << text;
    }
}

}  // namespace
}  // namespace dog
