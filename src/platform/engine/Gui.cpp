/*
 * Keeps the GUI calls of one frame as a list that logs and tests can read back, and answers
 * buttons from presses queued beforehand. Each draw call ends in Add, which stamps the list with
 * the clock's frame number; items() checks that stamp, and Find and Lines read through it. Presses
 * travel apart from the list: PressNext files one for the coming frame, Button uses it up, and
 * missedPresses reports those left over.
 */
#include "platform/engine/Gui.h"

#include <algorithm>

namespace dog {

void GuiStyle::Describe(TypeBuilder<GuiStyle>& t) {
    t.Field("fontSize", &GuiStyle::fontSize)
        .Field("color", &GuiStyle::color)
        .Field("alignment", &GuiStyle::alignment);
}

// A new frame starts a new list; the frame number comes from the world's clock
// because the world does not tell the GUI where frames begin.
void RecordingGui::Add(GuiItem item) {
    long now = time_.frameCount();
    if (now != frame_) {
        items_.clear();
        frame_ = now;
    }
    items_.push_back(std::move(item));
}

bool RecordingGui::Button(Rect r, std::string_view label) {
    long now = time_.frameCount();
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.frame == now && p.label == label; });
    bool pressed = it != presses_.end();
    // Using the press up here means a second button with the same label in this frame reads false,
    // unless two presses were queued.
    if (pressed) presses_.erase(it);
    Add({GuiItem::Kind::Button, r, std::string(label), pressed});
    return pressed;
}

void RecordingGui::Label(Rect r, std::string_view text, const GuiStyle&) {
    Add({GuiItem::Kind::Label, r, std::string(text)});
}

void RecordingGui::Box(Rect r, std::string_view title) {
    Add({GuiItem::Kind::Box, r, std::string(title)});
}

void RecordingGui::DrawTexture(Rect r, std::string_view sprite) {
    Add({GuiItem::Kind::Texture, r, std::string(sprite)});
}

float RecordingGui::HorizontalSlider(Rect r, float value, float min, float max) {
    // std::clamp needs its bounds in order, so a reversed range is sorted first: value 12 with min
    // 10 and max 0 gives 10.
    value = std::clamp(value, std::min(min, max), std::max(min, max));
    Add({GuiItem::Kind::Slider, r, codec::FormatFloat(value)});
    return value;
}

const std::vector<GuiItem>& RecordingGui::items() const {
    static const std::vector<GuiItem> none;
    // Add runs only when something is drawn, so after a frame without GUI calls items_ still holds
    // older items; the stamp tells them apart.
    return frame_ == time_.frameCount() ? items_ : none;
}

const GuiItem* RecordingGui::Find(GuiItem::Kind kind, std::string_view text) const {
    for (const GuiItem& i : items())
        if (i.kind == kind && i.text == text) return &i;
    return nullptr;
}

std::vector<std::string> RecordingGui::Lines() const {
    // Indexed by GuiItem::Kind, so the order must follow that enum.
    static constexpr const char* kNames[] = {"button", "label", "box", "texture", "slider"};
    std::vector<std::string> out;
    for (const GuiItem& i : items())
        out.push_back(std::string(kNames[static_cast<int>(i.kind)]) + " " + i.text);
    return out;
}

void RecordingGui::PressNext(std::string_view label) {
    presses_.push_back({std::string(label), time_.frameCount() + 1});
}

std::vector<std::string> RecordingGui::missedPresses() const {
    std::vector<std::string> out;
    for (const Press& p : presses_)
        if (p.frame <= time_.frameCount()) out.push_back(p.label);
    return out;
}

}  // namespace dog
