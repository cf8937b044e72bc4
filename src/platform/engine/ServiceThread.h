#pragma once
// A platform service's own thread (an ad SDK, the Android UI thread): runs the
// work posted to it in order. Posting from any other thread waits until the
// thread has run everything posted, so headless runs repeat exactly and the
// poster sees the work done; posting from the thread itself only queues.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace dog {

class ServiceThread {
  public:
    explicit ServiceThread(std::string name);
    ~ServiceThread();  // runs what is queued, then joins
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    void Post(std::function<void()> work);
    bool OnThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }

  private:
    void Loop();
    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false, stop_ = false;
    std::thread thread_;
};

}  // namespace dog
