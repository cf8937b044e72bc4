// Drawing the UI: the part a fill covers and where text lands in its box.
// ImGui runs without a display here: a context, a built font atlas and the
// background draw list are enough to read back the glyph vertices.
#if DOG_HAS_RENDER
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <imgui.h>

#include "platform/render/UiDraw.h"
#include "platform/render/UiIcons.h"
#include "support/SourcePaths.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

// Checks UI drawing by geometry and not by pixels. LinearFill is tested as plain arithmetic on
// rectangles; text and whole canvases are drawn into ImGui's background draw list, and the bounds
// of the new vertices are compared with the expected box. That list keeps growing within a frame,
// so each measurement notes the vertex count before it draws and reads only from there on. The
// last tests check how sprite names split into a shape and an icon, and that the icons named in
// the scene files exist.
TEST(LinearFill, CoversTheFilledPartFromItsOrigin) {
    const Rect r{100, 50, 200, 40};
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect want;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {100, 50, 50, 40}},  // from the left
        {FillMethod::Horizontal, 1, 0.25f, {250, 50, 50, 40}},  // from the right
        {FillMethod::Vertical, 0, 0.5f, {100, 70, 200, 20}},    // from the bottom (y is down)
        {FillMethod::Vertical, 1, 0.5f, {100, 50, 200, 20}},    // from the top
        {FillMethod::Horizontal, 0, 1.5f, {100, 50, 200, 40}},  // clamped
        {FillMethod::Vertical, 0, -1.0f, {100, 90, 200, 0}},
    };
    // The filled side keeps the full cross size and only the fill axis shrinks: half of a 40 high
    // box is 20, and from the bottom its top sits at 50 + 40 - 20 = 70. An amount of -1 counts as
    // 0 and leaves a zero-height strip on the bottom edge, at y 90.
    for (const Case& c : cases) {
        Rect got = LinearFill(r, c.method, c.origin, c.amount);
        EXPECT_EQ(got, c.want) << "method " << int(c.method) << " origin " << c.origin << " amount "
                               << c.amount;
    }
}

class UiTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Without a file name ImGui neither reads nor writes its settings file, so no run leaves
        // state for the next.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280, 720);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Asking for the pixels builds the font atlas, which has to exist before NewFrame when no
        // render backend builds it. The pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::NewFrame();
    }
    void TearDown() override {
        // Closes the frame that SetUp opened before its context goes away.
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }

    struct Box {
        // Starts inside out, so the first vertex sets all four bounds. If nothing is drawn the box
        // stays inverted and the position checks fail.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        int rows = 0;  // distinct line tops
    };
    // Bounds of what one DrawUiText call put on a fresh draw list.
    Box Draw(const Rect& r, std::string_view text, TextAnchor anchor, float size = 13.0f) {
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        // One test may call Draw several times in the same frame; starting here keeps earlier text
        // out of the bounds.
        const int first = list->VtxBuffer.Size;
        DrawUiText(*list, nullptr, size, r, text, anchor, {1, 1, 1, 1});
        Box b;
        std::vector<float> tops;
        for (int i = first; i < list->VtxBuffer.Size; ++i) {
            const ImVec2 p = list->VtxBuffer[i].pos;
            b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
        }
        // Each glyph is a quad of four vertices, so every fourth one is a glyph's first corner.
        // Dividing by the font size puts tall and short letters of a line in the same row: at size
        // 13, offsets 2 and 5 both give row 0, and 15 gives row 1. This suits text that starts at
        // the top of its box, the only kind whose rows are checked.
        for (int i = first; i < list->VtxBuffer.Size; i += 4) {
            float line = std::floor((list->VtxBuffer[i].pos.y - r.y) / size);
            if (std::find(tops.begin(), tops.end(), line) == tops.end()) tops.push_back(line);
        }
        b.rows = static_cast<int>(tops.size());
        return b;
    }
};

TEST_F(UiTextTest, AnchorsPlaceTheTextInItsBox) {
    const Rect r{100, 100, 300, 80};
    Box mid = Draw(r, "Play", TextAnchor::MiddleCenter);
    // The box centre is 100 + 300 / 2 = 250 across and 100 + 80 / 2 = 140 down. The slack covers
    // the space between a glyph's ink and its line.
    EXPECT_NEAR((mid.x0 + mid.x1) / 2, 250, 3);
    EXPECT_NEAR((mid.y0 + mid.y1) / 2, 140, 4);
    Box ul = Draw(r, "Play", TextAnchor::UpperLeft);
    EXPECT_NEAR(ul.x0, 100, 2);
    EXPECT_NEAR(ul.y0, 100, 4);
    Box lr = Draw(r, "Play", TextAnchor::LowerRight);
    EXPECT_NEAR(lr.x1, 400, 2);
    EXPECT_NEAR(lr.y1, 180, 4);
}

TEST_F(UiTextTest, LongTextWrapsInsideTheBoxAndLinesCentre) {
    const Rect r{0, 0, 120, 200};
    const char* text = "a rather long label that cannot fit on one line of this box";
    Box left = Draw(r, text, TextAnchor::UpperLeft);
    EXPECT_GT(left.rows, 2);
    EXPECT_GE(left.x0, 0 - 1);
    EXPECT_LE(left.x1, 120 + 1);
    Box centred = Draw(r, text, TextAnchor::UpperCenter);
    EXPECT_EQ(centred.rows, left.rows);
    // x0 is the least over all lines, so this needs even the widest line to leave some room at the
    // left.
    EXPECT_GT(centred.x0, left.x0) << "shorter lines move in from the left edge";
    Box newline = Draw({0, 0, 400, 200}, "one\ntwo", TextAnchor::UpperLeft);
    EXPECT_EQ(newline.rows, 2);
}

// A bar a component fills shows its fill whatever kind of image it is: the
// boot and loading bars are plain images driven from 0 to 1.
TEST_F(UiTextTest, EveryImageShowsItsFillAmount) {
    struct Case {
        const char* image;  // extra Image fields
        float fill;
        Rect want;  // px covered
    } cases[] = {
        {"", 0.25f, {540, 340, 50, 40}},
        {R"("fillOrigin": 1)", 0.25f, {690, 340, 50, 40}},
        {R"("imageType": "Filled", "fillMethod": "Vertical")", 0.5f, {540, 360, 200, 20}},
        {"", 1.0f, {540, 340, 200, 40}},
    };
    // The 200x40 bar sits in the middle of 1280x720, so its corner is at 640 - 100 = 540, 360 - 20
    // = 340. A quarter from the right starts at 740 - 50 = 690.
    for (const Case& c : cases) {
        test::TestWorld tw;
        // The comma comes with the extra fields, so the JSON stays valid when there are none.
        std::string extra = *c.image ? std::string(", ") + c.image : "";
        tw.Load(R"json({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
          {"name": "Bar", "components": [{"type": "RectTransform", "size": [200, 40]},
            {"type": "Image")json" +
                extra + "}]}]}]}");
        tw.Get<Image>("C/Bar").SetFillAmount(c.fill);
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        const int first = list->VtxBuffer.Size;
        UiRenderer().Draw(tw.world, *list, UiFonts{}, {1280, 720}, {0, 0});
        Rect got{1e9f, 1e9f, 0, 0};
        float x1 = -1e9f, y1 = -1e9f;
        for (int i = first; i < list->VtxBuffer.Size; ++i) {
            const ImVec2 p = list->VtxBuffer[i].pos;
            got.x = std::min(got.x, p.x), got.y = std::min(got.y, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        got.w = x1 - got.x, got.h = y1 - got.y;
        // Rounded corners are anti-aliased: their fringe reaches half a pixel out.
        const std::string what = std::string(c.image) + " fill " + std::to_string(c.fill);
        EXPECT_NEAR(got.x, c.want.x, 1.0f) << what;
        EXPECT_NEAR(got.y, c.want.y, 1.0f) << what;
        // Twice the slack of the position, as the left and right edges can each be off.
        EXPECT_NEAR(got.w, c.want.w, 2.0f) << what;
        EXPECT_NEAR(got.h, c.want.h, 2.0f) << what;
    }
}

TEST(UiSprites, NameAShapeAndAnIcon) {
    struct Case {
        const char* sprite;
        bool round;
        const char* icon;
    } cases[] = {{"", false, ""},
                 {"panel", false, ""},
                 {"round", true, ""},
                 {"icon-pause", false, "pause"},
                 {"round-icon-jump", true, "jump"},
                 {"roundicon-run", true, "run"}};
    for (const Case& c : cases) {
        SpriteStyle s = ParseSprite(c.sprite);
        EXPECT_EQ(s.round, c.round) << c.sprite;
        EXPECT_EQ(s.icon, c.icon) << c.sprite;
    }
}

// A misspelt icon would draw a blank button, so every icon a scene names must exist.
TEST(UiSprites, EveryIconTheScenesNameIsDrawable) {
    const std::regex sprite("\"sprite\"\\s*:\\s*\"([^\"]*)\"");
    int icons = 0;
    for (const auto& e :
         std::filesystem::recursive_directory_iterator(test::SourceDir() + "/scenes")) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        // The regex iterators point into this string, so it needs a name and has to outlive the
        // loop.
        const std::string s = text.str();
        for (std::sregex_iterator m(s.begin(), s.end(), sprite), end; m != end; ++m) {
            const std::string name = (*m)[1].str();
            SpriteStyle style = ParseSprite(name);
            // A sprite that names only a shape has no icon to look up.
            if (style.icon.empty()) continue;
            ++icons;
            EXPECT_TRUE(IsUiIcon(style.icon)) << e.path() << ": " << (*m)[1];
        }
    }
    // A scan that matched nothing would otherwise pass without checking a single icon.
    EXPECT_GT(icons, 0);
}

}  // namespace
}  // namespace dog
#endif
