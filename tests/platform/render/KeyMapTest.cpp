// Keys reach Input under the engine's names; the window's controls depend on these.
#if DOG_HAS_RENDER
#include <gtest/gtest.h>

#include "platform/engine/Input.h"
#include "platform/render/Gamepad.h"
#include "platform/render/KeyMap.h"
#include "platform/touch/TouchControls.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

TEST(KeyMap, KeysHaveTheEngineNames) {
    // clang-format off
    const std::pair<SDL_Keycode, std::string_view> cases[] = {
        {SDLK_a, "a"},           {SDLK_w, "w"},          {SDLK_z, "z"},           {SDLK_0, "0"},
        {SDLK_9, "9"},           {SDLK_j, "j"},          {SDLK_k, "k"},           {SDLK_e, "e"},
        {SDLK_h, "h"},           {SDLK_SPACE, "space"},  {SDLK_RETURN, "return"}, {SDLK_KP_ENTER, "enter"},
        {SDLK_ESCAPE, "escape"}, {SDLK_UP, "up"},        {SDLK_DOWN, "down"},     {SDLK_LEFT, "left"},
        {SDLK_RIGHT, "right"},   {SDLK_LSHIFT, "left shift"}, {SDLK_RSHIFT, "right shift"},
        {SDLK_LCTRL, "left ctrl"}, {SDLK_LALT, "left alt"}, {SDLK_F1, "f1"},     {SDLK_F12, "f12"},
        {SDLK_KP_0, "[0]"},      {SDLK_KP_9, "[9]"},     {SDLK_BACKSLASH, "\\"},
    };
    // clang-format on
    for (auto [key, name] : cases) EXPECT_EQ(KeyName(key), name) << "keycode " << key;
}

// Play scripts refuse key names Input does not know; every key the window can send is one.
TEST(KeyMap, EveryNamedKeyIsOneInputKnows) {
    // Character keys, then the keys SDL numbers by scan code (F keys, arrows, keypad...).
    const std::pair<SDL_Keycode, SDL_Keycode> ranges[] = {{0, 0x7f}, {SDLK_CAPSLOCK, SDLK_RGUI}};
    int named = 0;
    for (auto [first, last] : ranges) {
        for (SDL_Keycode key = first; key <= last; ++key) {
            const std::string_view name = KeyName(key);
            if (name.empty()) continue;
            ++named;
            EXPECT_TRUE(Input::IsKeyName(name)) << name;
        }
    }
    EXPECT_GT(named, 80);
}

TEST(KeyMap, KeysWithoutANameAreLeftOut) {
    for (SDL_Keycode key : {SDLK_PRINTSCREEN, SDLK_CAPSLOCK, SDLK_UNKNOWN, SDLK_AUDIOPLAY})
        EXPECT_TRUE(KeyName(key).empty()) << "keycode " << key;
}

// Each pad button presses a key, and that key reaches what the README promises:
// A jumps, X bites, a shoulder runs, B and Start go back or pause.
TEST(Gamepad, ButtonsReachTheGamesControlsThroughTheirKeys) {
    struct Case {
        SDL_GameControllerButton button;
        const char* touchButton;  // a TouchControls button, or null
        const char* inputButton;  // an input-manager button, or null
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, "Fire2", nullptr},
        {SDL_CONTROLLER_BUTTON_X, "Fire1", nullptr},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Sprint", nullptr},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Sprint", nullptr},
        {SDL_CONTROLLER_BUTTON_B, nullptr, "Cancel"},
        {SDL_CONTROLLER_BUTTON_START, nullptr, "Cancel"},
    };
    for (const Case& c : cases) {
        test::TestWorld tw;
        auto& input = tw.world.System<Input>();
        auto& touch = tw.world.System<TouchControls>();
        const std::string_view key = GamepadKey(c.button);
        ASSERT_FALSE(key.empty()) << c.button;
        input.SetKey(key, true);
        tw.Step();
        if (c.touchButton) {
            EXPECT_TRUE(touch.GetButton(c.touchButton)) << key;
        }
        if (c.inputButton) {
            EXPECT_TRUE(input.GetButtonDown(c.inputButton)) << key;
        }
    }
    EXPECT_TRUE(GamepadKey(SDL_CONTROLLER_BUTTON_GUIDE).empty());
}

TEST(Gamepad, TheStickHasARoundDeadZoneAndReachesFullTravel) {
    struct Case {
        int x, y;
        glm::vec2 want;
    } cases[] = {
        {0, 0, {0, 0}},         {4000, -4000, {0, 0}},  // resting off centre
        {32767, 0, {1, 0}},                             // full right
        {-32768, 0, {-1, 0}},                           // full left, SDL's one extra step
        {0, -32768, {0, 1}},                            // up is forward
        {0, 19660, {0, -0.5f}},                         // 60 % down: half way past the dead zone
    };
    for (const Case& c : cases) {
        glm::vec2 got = StickAxes(c.x, c.y);
        EXPECT_NEAR(got.x, c.want.x, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(got.y, c.want.y, 1e-3f) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace dog
#endif
