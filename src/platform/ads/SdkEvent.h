#pragma once
// An SDK notification: handlers subscribed on the main loop, raised on the
// SDK's own thread. Raising calls a copy of the handler list, so a handler may
// subscribe or unsubscribe while it runs.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace dog {

template <class... A>
class SdkEvent {
  public:
    using Handler = std::function<void(A...)>;

    int Subscribe(Handler h) {
        std::lock_guard lock(mutex_);
        handlers_.emplace_back(next_, std::move(h));
        return next_++;
    }
    SdkEvent& operator+=(Handler h) {
        Subscribe(std::move(h));
        return *this;
    }
    void Unsubscribe(int id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](auto& p) { return p.first == id; });
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }
    void Raise(A... a) const {
        std::vector<std::pair<int, Handler>> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (auto& [id, h] : copy)
            if (h) h(a...);
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Handler>> handlers_;
    int next_ = 1;
};

}  // namespace dog
