/*
 * Runs posted closures one at a time on an owned thread. One mutex guards the queue and flags;
 * wake_ signals work or stop, and idle_ tells posters that the queue has drained.
 */
#include "platform/engine/ServiceThread.h"

namespace dog {

ServiceThread::ServiceThread(std::string name)
    : name_(std::move(name)), thread_([this] { Loop(); }) {}

ServiceThread::~ServiceThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ServiceThread::Post(std::function<void()> work) {
    std::unique_lock lock(mutex_);
    queue_.push_back(std::move(work));
    wake_.notify_all();
    // Waiting here would deadlock: busy_ stays true until the running closure returns.
    if (OnThisThread()) return;
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void ServiceThread::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, nothing left
        auto work = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        work();
        // Posters still wait on busy_, so what the closure captured is released before they
        // resume.
        work = nullptr;  // the closure dies here, off the lock
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace dog
