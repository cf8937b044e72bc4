// Application services: which links open, how they are started, quit, pause.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Application.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// The list each row of OpenUrlTest is judged against. One address of each permitted scheme is
// enough to cover web and mail matching.
const std::vector<std::string> kAllowed = {
    "https://play.example.com/store/apps/details?id=dog.sim",
    "http://example.com/promo",
    "mailto:help@example.com",
};

struct LinkCase {
    const char* url;
    bool opens;
};
class OpenUrlTest : public ::testing::TestWithParam<LinkCase> {};

// Checks the return value, the record and the console together: an opened link is recorded exactly
// as given, a refused one leaves no record. The world is headless, so no program is started.
TEST_P(OpenUrlTest, OnlyConfiguredWebAndMailLinksOpen) {
    auto [url, opens] = GetParam();
    TestWorld tw([](TypeRegistry&) {});
    auto& app = tw.world.System<Application>();
    app.SetAllowedUrls(kAllowed);
    EXPECT_EQ(app.OpenUrl(url), opens);
    if (opens) {
        EXPECT_EQ(app.openedUrls(), std::vector<std::string>{url});
        EXPECT_EQ(tw.console.Count("headless: recorded"), 1);
    } else {
        EXPECT_TRUE(app.openedUrls().empty());
        EXPECT_EQ(tw.console.Count("OpenUrl: refused"), 1);
    }
}
// Web links must match an entry to the last character, so adding "#x" to a listed one refuses it.
// Mail links may add a query to a listed address, but not a line break, which could begin another
// mail header.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenUrlTest,
    ::testing::Values(LinkCase{"https://play.example.com/store/apps/details?id=dog.sim", true},
                      LinkCase{"http://example.com/promo", true},
                      // The game's own subject and body after a configured address.
                      LinkCase{"mailto:help@example.com?subject=My Dog&body=Hello", true},
                      LinkCase{"mailto:help@example.com", true},
                      LinkCase{"https://play.example.com/store/apps/details?id=other", false},
                      LinkCase{"https://play.example.com/store/apps/details?id=dog.sim#x", false},
                      LinkCase{"mailto:someone@else.com?subject=My Dog", false},
                      LinkCase{"file:///etc/passwd", false}, LinkCase{"javascript:alert(1)", false},
                      LinkCase{"http:example.com/promo", false},
                      LinkCase{"mailto:help@example.com?subject=a\nBcc: x@y", false},
                      LinkCase{"example.com", false}, LinkCase{"", false}));

TEST(ApplicationTest, SchemeCheckComesBeforeTheList) {
    TestWorld tw([](TypeRegistry&) {});
    auto& app = tw.world.System<Application>();
    // Both links are on the list itself, so only their scheme can be the reason for refusing them.
    app.SetAllowedUrls({"file:///etc/passwd", "ftp://example.com/x"});
    EXPECT_FALSE(app.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(app.OpenUrl("ftp://example.com/x"));
    EXPECT_EQ(tw.console.Count("only http, https and mailto"), 2);
}

// With a window, the link goes to xdg-open as one argument and no shell reads it.
TEST(ApplicationTest, StartsXdgOpenWithoutAShell) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("dog-xdg-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The inner block closes the stream, so the script is fully written, and no longer open
        // for writing, before it is run.
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << (dir / "args").string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    // Copied into a string before setenv, which may invalidate the pointer getenv returned.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Put in front, so the search finds this xdg-open before any installed one.
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    // Full of characters a shell would act on. If one read the link, "$(touch ...)" would create
    // the file that is checked for below.
    std::string url = "https://example.com/a?b=1&c=$(touch " + (dir / "pwned").string() + ");d e";
    {
        TestWorld tw([](TypeRegistry&) {});
        // A headless world only records links; the launch under test needs this off.
        tw.world.SetHeadless(false);
        auto& app = tw.world.System<Application>();
        app.SetAllowedUrls({url});
        EXPECT_TRUE(app.OpenUrl(url));
        // The opener runs as a separate process, so the args file can be read only after it has
        // finished.
        app.WaitForLinkOpeners();
    }
    // The environment belongs to the whole process, so later tests would otherwise still find the
    // fake program.
    setenv("PATH", oldPath.c_str(), 1);

    std::ifstream in(dir / "args");
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    fs::remove_all(dir);
}

class Pausable : public Component {
  public:
    // Keeps each call in order, so a repeated notification would show as an extra entry.
    std::vector<bool> heard;
    void OnAppPause(bool paused) override { heard.push_back(paused); }
    static void Describe(TypeBuilder<Pausable>&) {}
};

TEST(ApplicationTest, QuitPauseReachabilityAndPlatform) {
    TestWorld tw([](TypeRegistry& r) { r.Register<Pausable>("Pausable"); });
    tw.Load(
        R"json({"objects": [{"id": "p", "name": "P", "components": [{"type": "Pausable"}]}]})json");
    auto& app = tw.world.System<Application>();

    EXPECT_FALSE(app.quitRequested());
    app.Quit();
    EXPECT_TRUE(app.quitRequested());

    app.SetPaused(true);
    app.SetPaused(true);  // no change, no second call
    app.SetPaused(false);
    // Three SetPaused calls but two entries: components hear changes of state, not calls.
    EXPECT_EQ(tw.Get<Pausable>("P").heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(app.paused());

    // Wifi is the state before anything sets it, so tests that need to be offline must say so.
    EXPECT_EQ(app.reachability(), NetReach::Wifi);
    app.SetReachability(NetReach::NotReachable);
    EXPECT_EQ(app.reachability(), NetReach::NotReachable);
    EXPECT_EQ(app.platform(), PlatformKind::Desktop);
}

}  // namespace
}  // namespace dog::test
