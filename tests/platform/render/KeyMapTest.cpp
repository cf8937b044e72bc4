// Keys reach Input under the engine's names; the window's controls depend on these.
#if DOG_HAS_RENDER
#include <gtest/gtest.h>

#include "platform/engine/Input.h"
#include "platform/render/KeyMap.h"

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

}  // namespace
}  // namespace dog
#endif
