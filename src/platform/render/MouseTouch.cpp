/*
 * Mouse events set flags and a position between frames, and Frame turns them into at most one
 * touch, spending one flag per call and leaving a pending release for the next.
 */
#include "platform/render/MouseTouch.h"

namespace dog {

void MouseTouch::Down(glm::vec2 px) {
    held_ = began_ = true;
    ended_ = cancelled_ = false;
    at_ = px;
}

void MouseTouch::Move(glm::vec2 px) {
    if (held_) at_ = px;
}

void MouseTouch::Up(glm::vec2 px) {
    if (!held_) return;
    held_ = false;
    ended_ = true;
    at_ = px;
}

void MouseTouch::Cancel() {
    // A release not yet reported can still be cancelled.
    if (!held_ && !ended_) return;
    held_ = ended_ = false;
    cancelled_ = !began_;  // one never reported needs no cancel
    began_ = false;
}

std::optional<std::vector<Touch>> MouseTouch::Frame() {
    Touch t;
    t.fingerId = 0;
    t.position = at_;
    t.deltaPosition = at_ - reported_;
    if (began_) {
        began_ = false;
        t.phase = TouchPhase::Began;
        t.deltaPosition = {0, 0};
    } else if (cancelled_) {
        cancelled_ = false;
        t.position = reported_;
        t.deltaPosition = {0, 0};
        t.phase = TouchPhase::Canceled;
    } else if (ended_) {
        ended_ = false;
        t.phase = TouchPhase::Ended;
    } else if (held_ && at_ != reported_) {
        t.phase = TouchPhase::Moved;
    } else {
        return std::nullopt;
    }
    // Movement is measured from the last report, not the last event: moves from 10 to 12 to 15
    // between two frames give one delta of 5.
    reported_ = t.position;
    return std::vector<Touch>{t};
}

}  // namespace dog
