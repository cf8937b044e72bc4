#pragma once
// Run-time listeners of a UI event (a button click, a slider change), beside
// the scene's bindings. Capture Refs in them, never raw pointers: a listener
// may outlive what it captured.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace dog {

using ListenerId = std::uint32_t;  // 0 is never handed out

template <class... A>
class Listeners {
  public:
    ListenerId Add(std::function<void(A...)> f) {
        list_.push_back({++next_, std::move(f)});
        return next_;
    }
    bool Remove(ListenerId id) {
        return std::erase_if(list_, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    void Clear() { list_.clear(); }
    std::size_t size() const { return list_.size(); }

    // Calls, in the order added, the listeners present when the call began:
    // listeners added or removed by a listener take effect from the next call.
    // `guard(f)` runs each one (the world's Guard, so one that throws is logged).
    template <class G, class... Args>
    void Invoke(G&& guard, Args&&... args) const {
        std::vector<Entry> snapshot = list_;
        for (const Entry& e : snapshot) guard([&] { e.fn(args...); });
    }

  private:
    struct Entry {
        ListenerId id;
        std::function<void(A...)> fn;
    };
    std::vector<Entry> list_;
    ListenerId next_ = 0;
};

}  // namespace dog
