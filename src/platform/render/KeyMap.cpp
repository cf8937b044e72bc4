/*
 * Turns SDL key codes into name text without keeping any state. Letters and digits are cut from
 * constant strings by their offset, and other keys are searched for in a table. The views returned
 * point at string literals, so they stay valid for the whole run.
 */
#include "platform/render/KeyMap.h"

#include <utility>

namespace dog {
namespace {

// Letters and digits are their own character; the rest by table.
// clang-format off
constexpr std::pair<SDL_Keycode, std::string_view> kNamed[] = {
    {SDLK_SPACE, "space"},          {SDLK_RETURN, "return"},        {SDLK_KP_ENTER, "enter"},
    {SDLK_ESCAPE, "escape"},        {SDLK_BACKSPACE, "backspace"},  {SDLK_TAB, "tab"},
    {SDLK_DELETE, "delete"},        {SDLK_INSERT, "insert"},        {SDLK_HOME, "home"},
    {SDLK_END, "end"},              {SDLK_PAGEUP, "page up"},       {SDLK_PAGEDOWN, "page down"},
    {SDLK_UP, "up"},                {SDLK_DOWN, "down"},            {SDLK_LEFT, "left"},
    {SDLK_RIGHT, "right"},          {SDLK_LSHIFT, "left shift"},    {SDLK_RSHIFT, "right shift"},
    {SDLK_LCTRL, "left ctrl"},      {SDLK_RCTRL, "right ctrl"},     {SDLK_LALT, "left alt"},
    {SDLK_RALT, "right alt"},       {SDLK_F1, "f1"},                {SDLK_F2, "f2"},
    {SDLK_F3, "f3"},                {SDLK_F4, "f4"},                {SDLK_F5, "f5"},
    {SDLK_F6, "f6"},                {SDLK_F7, "f7"},                {SDLK_F8, "f8"},
    {SDLK_F9, "f9"},                {SDLK_F10, "f10"},              {SDLK_F11, "f11"},
    {SDLK_F12, "f12"},              {SDLK_MINUS, "-"},              {SDLK_EQUALS, "="},
    {SDLK_LEFTBRACKET, "["},        {SDLK_RIGHTBRACKET, "]"},       {SDLK_SEMICOLON, ";"},
    {SDLK_QUOTE, "'"},              {SDLK_COMMA, ","},              {SDLK_PERIOD, "."},
    {SDLK_SLASH, "/"},              {SDLK_BACKSLASH, "\\"},         {SDLK_BACKQUOTE, "`"},
    {SDLK_KP_0, "[0]"},             {SDLK_KP_1, "[1]"},             {SDLK_KP_2, "[2]"},
    {SDLK_KP_3, "[3]"},             {SDLK_KP_4, "[4]"},             {SDLK_KP_5, "[5]"},
    {SDLK_KP_6, "[6]"},             {SDLK_KP_7, "[7]"},             {SDLK_KP_8, "[8]"},
    {SDLK_KP_9, "[9]"},
};
// clang-format on

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
// The position is the value: digits and letters must stay in ascending order, since KeyName uses
// the distance from the first key as the index.
constexpr std::string_view kDigits = "0123456789";

}  // namespace

std::string_view KeyName(SDL_Keycode key) {
    // SDL's letter codes are the lower-case characters and run without gaps, so SDLK_c is 2 past
    // SDLK_a and gives "c".
    if (key >= SDLK_a && key <= SDLK_z)
        return kLetters.substr(static_cast<std::size_t>(key - SDLK_a), 1);
    // The top-row digits only. Keypad digits have codes of their own and come from the table,
    // which keeps "5" and "[5]" apart.
    if (key >= SDLK_0 && key <= SDLK_9)
        return kDigits.substr(static_cast<std::size_t>(key - SDLK_0), 1);
    // Reached only by keys outside both ranges, so a letter or digit entered in the table would
    // have no effect.
    for (auto& [code, name] : kNamed)
        if (code == key) return name;
    return {};
}

}  // namespace dog
