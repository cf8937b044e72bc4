// The links file: which URLs the game may open.
#include <algorithm>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/App.h"

namespace dog {
namespace {

struct LinksCase {
    const char* name;
    const char* text;  // null: no file
    std::vector<std::string> urls;
    // Part of the expected console message; empty means that nothing may be logged.
    const char* logged;
};

class LinksFile : public ::testing::TestWithParam<LinksCase> {};

TEST_P(LinksFile, GivesTheStringLinksAndSaysWhyWhenItCannot) {
    const LinksCase& c = GetParam();
    // The case name is part of the file name, so cases run in parallel do not share a file.
    auto file =
        std::filesystem::temp_directory_path() / ("dogsim-links-" + std::string(c.name) + ".json");
    // A file left by an aborted run would spoil the Missing case, which writes none.
    std::filesystem::remove(file);
    if (c.text) std::ofstream(file) << c.text;
    Console console;
    console.SetStderr(false);
    EXPECT_EQ(LoadAllowedUrls(file, console), c.urls);
    if (*c.logged)
        EXPECT_EQ(console.Count(c.logged), 1);
    else
        EXPECT_TRUE(console.Captured().empty());
    std::filesystem::remove(file);
}

// In NotAString the number under "a" is skipped and reported while "b" is still returned, so one
// bad entry does not lose the rest. The case names become test names, so they must stay plain
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinksFile,
    ::testing::Values(
        LinksCase{"Good",
                  R"({"links": {"a": "https://x.test/a", "b": "mailto:help@x.test"}})",
                  {"https://x.test/a", "mailto:help@x.test"},
                  ""},
        LinksCase{"Missing", nullptr, {}, "cannot be read"},
        LinksCase{"NotJson", "{links", {}, "has no \"links\" object"},
        LinksCase{"NotAString",
                  R"({"links": {"a": 3, "b": "https://x.test/b"}})",
                  {"https://x.test/b"},
                  "links.a is not a string"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinksFile, TheShippedConfigListsThePromotedGame) {
    Console console;
    console.SetStderr(false);
    auto urls = LoadAllowedUrls(DefaultConfigDir() / "links.json", console);
    ASSERT_FALSE(urls.empty());
    EXPECT_TRUE(std::any_of(urls.begin(), urls.end(), [](const std::string& u) {
        // rfind with position 0 can match at the start alone, so this asks whether the URL begins
        // with https.
        return u.rfind("https://", 0) == 0 && u.find("promoted") != std::string::npos;
    }));
}

}  // namespace
}  // namespace dog
