#include "results/numbersAhead.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "results/textNumbers.h"

namespace kelva {

namespace {

// The one background thread and its queue of lines. It is started by the
// first line converted ahead and never stopped: it only ever reads lines whose
// owners wait for it before their bytes change, and it is left waiting for
// work when the process ends.
class aheadThread {
public:
    static aheadThread& instance() {
        static aheadThread* const thread = new aheadThread;  // outlives every owner
        return *thread;
    }

    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable finished;
    std::deque<numbersAhead*> queue;
    bool started = false;

private:
    aheadThread() {
        try {
            std::thread([this] { run(); }).detach();
            started = true;
        } catch (const std::system_error&) {
            // No thread to be had (a process or memory limit): the walk
            // converts every line itself, as it always could.
        }
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            work.wait(lock, [this] { return !queue.empty(); });
            numbersAhead* line = queue.front();
            queue.pop_front();
            line->convert(lock);
        }
    }
};

// Numbers converted between two looks at the cancel flag.
constexpr int chunk = 512;

}  // namespace

void numbersAhead::start(std::streamoff at, std::string_view line, int count) {
    settle();
    aheadThread& thread = aheadThread::instance();
    if (!thread.started) return;
    m_line = line;
    m_at = at;
    m_count = count;
    m_whole = false;
    m_values.resize(static_cast<std::size_t>(std::max(count, 0)));
    m_cancel.store(false, std::memory_order_relaxed);
    {
        std::lock_guard lock(thread.mutex);
        m_state.store(queued, std::memory_order_relaxed);
        thread.queue.push_back(this);
    }
    thread.work.notify_one();
}

const double* numbersAhead::take(std::streamoff at, int count) {
    if (m_state.load(std::memory_order_relaxed) == idle) return nullptr;
    if (at != m_at || count != m_count) {
        settle();
        return nullptr;
    }
    waitWhileBusy();
    m_state.store(idle, std::memory_order_relaxed);
    return m_whole ? m_values.data() : nullptr;
}

void numbersAhead::settle() {
    if (m_state.load(std::memory_order_relaxed) == idle) return;
    m_cancel.store(true, std::memory_order_relaxed);
    aheadThread& thread = aheadThread::instance();
    {
        std::lock_guard lock(thread.mutex);
        if (m_state.load(std::memory_order_relaxed) == queued) {
            thread.queue.erase(std::find(thread.queue.begin(), thread.queue.end(), this));
            m_state.store(idle, std::memory_order_relaxed);
            return;
        }
    }
    waitWhileBusy();
    m_state.store(idle, std::memory_order_relaxed);
}

void numbersAhead::waitWhileBusy() {
    aheadThread& thread = aheadThread::instance();
    std::unique_lock lock(thread.mutex);
    while (m_state.load(std::memory_order_relaxed) != done) {
        // Rather than wait, convert the line the background thread would
        // come to last: every line queued is one the walk reads next.
        if (thread.queue.empty()) {
            thread.finished.wait(lock);
            continue;
        }
        numbersAhead* other = thread.queue.back();
        thread.queue.pop_back();
        other->convert(lock);
    }
}

void numbersAhead::convert(std::unique_lock<std::mutex>& lock) {
    m_state.store(running, std::memory_order_relaxed);
    lock.unlock();
    textNumbers numbers(m_line);
    bool read = true;
    for (int i = 0; read && i < m_count; i += chunk) {
        const int n = std::min(chunk, m_count - i);
        read = !m_cancel.load(std::memory_order_relaxed) && numbers.read(n, m_values.data() + i);
    }
    m_whole = read && !numbers.holdsAnother();
    lock.lock();
    m_state.store(done, std::memory_order_relaxed);
    aheadThread::instance().finished.notify_all();
}

}  // namespace kelva
