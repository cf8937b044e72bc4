#pragma once
// Wake times ordered soonest first, so a frame touches only what is due. The
// world keeps one for game time and one for real time (waiting sequences) and
// one for delayed calls.
//
// Entries are never searched for: a cancelled or re-armed timer stays in the
// queue and the owner drops it when it comes up (its key no longer matches a
// live wait). Compact() throws such leftovers out once they outnumber the rest.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace dog {

class TimerQueue {
  public:
    struct Entry {
        double due = 0;           // s, on the queue's own clock
        std::uint64_t key = 0;    // the owner's id of the wait; ties go to the lower key
        std::uint64_t stamp = 0;  // the owner's arming count, to tell stale entries apart
    };

    void Push(double due, std::uint64_t key, std::uint64_t stamp) {
        heap_.push_back({due, key, stamp});
        std::push_heap(heap_.begin(), heap_.end(), Later);
    }
    bool empty() const { return heap_.empty(); }
    std::size_t size() const { return heap_.size(); }
    const Entry& top() const { return heap_.front(); }
    Entry Pop() {
        std::pop_heap(heap_.begin(), heap_.end(), Later);
        Entry e = heap_.back();
        heap_.pop_back();
        return e;
    }
    // Keeps only the entries `live` accepts.
    template <class Live>
    void Compact(Live&& live) {
        std::erase_if(heap_, [&](const Entry& e) { return !live(e); });
        std::make_heap(heap_.begin(), heap_.end(), Later);
    }
    void Clear() { heap_.clear(); }

  private:
    static bool Later(const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due > b.due : a.key > b.key;
    }
    std::vector<Entry> heap_;
};

}  // namespace dog
