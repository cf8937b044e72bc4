// The analytics service the screens log to: memory list, counts, JSON lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsService.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

// Logs events through the analytics service of a bare test world and reads them back two ways:
// from the service's memory, and from a JSON Lines file parsed again line by line. Memory works
// without a file; a test that wants one must call SetOutputFile before logging. The fixture works
// out a directory path for each test but does not create it, and deletes whatever is there at the
// end.
class Analytics : public ::testing::Test, protected test::TestWorld {
  protected:
    // No component types are registered, since these tests load no scene.
    Analytics() : test::TestWorld([](TypeRegistry&) {}) {}
    ~Analytics() override {
        // The error_code overload keeps a failed removal from throwing out of the destructor, and
        // a directory that was never made is no error.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    AnalyticsService& service() { return world.System<AnalyticsService>(); }
    // Parses each line on its own, so an event spread over two lines would make the parse throw
    // and fail the test. A missing file gives an empty list.
    std::vector<nlohmann::json> Lines(const std::filesystem::path& p) {
        std::vector<nlohmann::json> out;
        std::ifstream in(p);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // The test's name is part of the path, so one test's clean-up does not delete another's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("dog-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(Analytics, CountsExactNamesOnly) {
    service().LogEvent("MainMenu_Play");
    service().LogEvent("MainMenu_Play");
    service().LogEvent("Level_Failed = 0");
    EXPECT_EQ(service().Count("MainMenu_Play"), 2);
    EXPECT_EQ(service().Count("Level_Failed = 0"), 1);
    EXPECT_EQ(service().Count("Level_Failed = "), 0);
    EXPECT_EQ(service().Count("MainMenu"), 0);
    ASSERT_EQ(service().events().size(), 3u);
    EXPECT_EQ(service().events()[2].name, "Level_Failed = 0");
}

TEST_F(Analytics, FileGetsOneJsonLineAnEventWithParametersInOrder) {
    // Neither the directory nor sub exists yet, so success here means the service creates missing
    // parents.
    const auto file = dir / "sub" / "events.jsonl";
    ASSERT_TRUE(service().SetOutputFile(file));
    StepSeconds(1);
    service().LogEvent("LevelSelection_Play_No :3");
    service().LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                         {"ad_source", std::string("net")},
                                         {"value", 0.0},
                                         {"currency", std::string("USD")}});
    // The service is still running when the file is read, so events must reach the disk as they
    // are logged, not at shutdown.
    auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "LevelSelection_Play_No :3");
    EXPECT_FALSE(lines[0].contains("params"));
    EXPECT_NEAR(lines[0]["time"].get<double>(), 1.0, 1e-6);
    // Parameters are an array of name and value objects, which keeps their order; a JSON object
    // would not promise it.
    const auto& params = lines[1]["params"];
    ASSERT_EQ(params.size(), 4u);
    EXPECT_EQ(params[0]["name"], "ad_platform");
    EXPECT_EQ(params[1]["value"], "net");
    EXPECT_EQ(params[2]["name"], "value");
    EXPECT_TRUE(params[2]["value"].is_number());
    EXPECT_EQ(params[2]["value"].get<double>(), 0.0) << "a zero payment is still logged";
    EXPECT_EQ(params[3]["value"], "USD");
}

TEST_F(Analytics, AFileThatCannotBeOpenedIsReportedAndEventsStayInMemory) {
    std::filesystem::create_directories(dir);
    EXPECT_FALSE(service().SetOutputFile(dir));  // a directory, not a file
    EXPECT_EQ(console.Count("analytics: cannot open"), 1);
    service().LogEvent("MainMenu_Play");
    EXPECT_EQ(service().Count("MainMenu_Play"), 1);
}

TEST_F(Analytics, TextThatIsNotUtf8IsWrittenRatherThanThrown) {
    const auto file = dir / "events.jsonl";
    ASSERT_TRUE(service().SetOutputFile(file));
    // The byte 0xff cannot occur in UTF-8, and the JSON library throws on it by default when
    // writing. Memory keeps the name byte for byte, so the count still finds it.
    service().LogEvent("bad \xff name");
    EXPECT_EQ(Lines(file).size(), 1u);
    EXPECT_EQ(service().Count("bad \xff name"), 1);
}

}  // namespace
}  // namespace dog
