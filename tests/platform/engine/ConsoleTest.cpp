/*
 * Checks where a console line ends up: in the in-memory capture, on stderr and in a log file. Each
 * test gets a fresh console with stderr off and its own temporary folder, which is removed
 * afterwards. Lines go in through the plain and the formatting calls and are read back from the
 * capture or from the file on disk. The last tests fill the capture past its limit and log from
 * several threads at once.
 */
#include "platform/engine/Console.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace dog {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Binary mode keeps the line ends as written. A file that cannot be opened reads as an empty
// string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "dogsim-console-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's, so it needs a writable string, and
        // the path is taken from that string afterwards. The check is fatal so that no test goes
        // on without a folder.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        console_.SetStderr(false);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    Console console_;
};

TEST_F(ConsoleTest, CapturesLinesInOrderWithTheirLevelAndTextAsGiven) {
    console_.Log("first {}");  // not a format string
    console_.Error("broken thing");
    // The formatting calls take fmt-style patterns, so {:03} pads 7 to 007. The plain calls above
    // leave braces alone.
    console_.Logf("score {} of {}", 3, "ten");
    console_.Errorf("code {:03}", 7);

    const std::vector<LogLine> lines = console_.Captured();
    // Fatal, because the loop below indexes both lists by the same position.
    ASSERT_EQ(lines.size(), 4u);
    const std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::Normal, "first {}"},
        {LogLevel::Error, "broken thing"},
        {LogLevel::Normal, "score 3 of ten"},
        {LogLevel::Error, "code 007"},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].level, expected[i].first);
        EXPECT_EQ(lines[i].text, expected[i].second);
    }
}

TEST_F(ConsoleTest, CountsCapturedLinesContainingASubstring) {
    console_.Log("ad loaded");
    console_.Error("ad failed to load");
    console_.Log("ad loaded ad loaded");  // one line, counted once
    console_.Log("Ad LOADED");            // case matters
    EXPECT_EQ(console_.Count("ad loaded"), 2);
    // The first three lines. The fourth has "LOADED" in capitals and does not match.
    EXPECT_EQ(console_.Count("load"), 3);
    EXPECT_EQ(console_.Count("absent"), 0);
    console_.ClearCapture();
    // Each line contains the empty string, so 0 here means that there are no lines left at all.
    EXPECT_EQ(console_.Count(""), 0);
    EXPECT_TRUE(console_.Captured().empty());
}

TEST_F(ConsoleTest, FileGetsEveryLaterLineAndErrorsArePrefixed) {
    const fs::path first = dir_ / "logs" / "run.log";  // folder made on open
    // Logged before a file is open, so it must not turn up in the file later.
    console_.Log("before the file");
    ASSERT_TRUE(console_.OpenFile(first.string()));
    console_.Log("hello");
    console_.Error("bad");
    EXPECT_EQ(ReadFile(first), "hello\nerror: bad\n");  // there at once, without a flush

    const fs::path second = dir_ / "second.log";
    ASSERT_TRUE(console_.OpenFile(second.string()));
    console_.Log("later");
    // Opening a second file ends the first: "later" goes to the new one alone and the old text
    // stays as it was.
    EXPECT_EQ(ReadFile(first), "hello\nerror: bad\n");
    EXPECT_EQ(ReadFile(second), "later\n");
}

TEST_F(ConsoleTest, FileThatCannotBeOpenedIsAnErrorLine) {
    // A directory cannot be opened for writing. The call returns false, and the error line names
    // the path.
    EXPECT_FALSE(console_.OpenFile(dir_.string()));  // a directory
    const std::vector<LogLine> lines = console_.Captured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_THAT(lines[0].text, HasSubstr(dir_.string()));
}

TEST_F(ConsoleTest, StderrSinkCanBeTurnedOff) {
    console_.SetStderr(true);
    ::testing::internal::CaptureStderr();
    console_.Log("shown");
    console_.Error("also shown");
    console_.SetStderr(false);
    console_.Log("hidden");
    // The error prefix appears on stderr as it does in the file, while the captured text stays
    // without it.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "shown\nerror: also shown\n");
    EXPECT_EQ(console_.Count("hidden"), 1);  // still captured
}

TEST_F(ConsoleTest, KeepsTheNewestLinesUpToTheLimit) {
    for (std::size_t i = 0; i <= Console::kCaptureLimit; ++i) {
        console_.Logf("line {}", i);
    }
    const std::vector<LogLine> lines = console_.Captured();
    ASSERT_EQ(lines.size(), Console::kCaptureLimit);
    EXPECT_EQ(lines.front().text, "line 1");
    EXPECT_EQ(lines.back().text, fmt::format("line {}", Console::kCaptureLimit));
}

// Lines from several threads, while another opens a file: none lost or torn, each thread's
// in its order. Run under TSan to catch races.
TEST_F(ConsoleTest, ManyThreadsLogAtOnce) {
    // 8 * 500 = 4000 lines must fit in the capture limit. With more, the oldest would be dropped
    // and the counts below would fail.
    constexpr int kThreads = 8;
    constexpr int kLines = 500;
    std::vector<std::thread> threads;
    threads.reserve(kThreads + 1);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kLines; ++i) {
                (t % 2 ? console_.Errorf("t{} {}", t, i) : console_.Logf("t{} {}", t, i));
            }
        });
    }
    // How many lines reach the file depends on timing, so the checks below use the capture only.
    threads.emplace_back([this] { console_.OpenFile((dir_ / "threads.log").string()); });
    for (std::thread& th : threads) {
        th.join();
    }
    // The next line number expected from each thread. Threads may interleave freely, but a gap,
    // repeat or swap within one of them breaks its count.
    std::vector<int> next(kThreads, 0);
    for (const LogLine& line : console_.Captured()) {
        int t = -1, i = -1;
        // A torn line would not parse into both numbers. The check is fatal because t is used as
        // an index next.
        ASSERT_EQ(std::sscanf(line.text.c_str(), "t%d %d", &t, &i), 2) << line.text;
        ASSERT_EQ(i, next[t]++) << "thread " << t;
    }
    EXPECT_EQ(next, std::vector<int>(kThreads, kLines));
}

}  // namespace
}  // namespace dog
