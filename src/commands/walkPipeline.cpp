/*
 * Feeds the statistics walk's samples to one handler, either inline or on a second thread through
 * a ring of preallocated samples. The walk's thread takes a slot with next, fills it and calls
 * push; work on the second thread handles the slots in fill order and gathers their text, and
 * finish drains, joins and rethrows the handler's failure. m_filled and m_handled only grow, so
 * their difference is the number of slots in use and each count modulo the ring size names a slot.
 * While threaded, std::cout goes through orderedOutput.
 */
#include "commands/walkPipeline.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <system_error>

namespace kelva {

namespace {

// The struct plus one double per tension and strain value: 10 cables of 100 points give 2000
// values, 16000 bytes.
std::size_t bytesOf(const walkSample& s) {
    std::size_t values = 0;
    for (const std::vector<double>& t : s.tensions) values += t.size();
    for (const std::vector<double>& e : s.strains) values += e.size();
    return sizeof(walkSample) + sizeof(double) * values;
}

// With ringBytes of 4194304 and such a sample, 262 slots clamp to 64; at least 2 let one fill
// while another is handled.
std::size_t ringSize(const walkSample& shape) {
    return std::clamp<std::size_t>(walkPipeline::ringBytes / bytesOf(shape), 2, 64);
}

}  // namespace

// Standard output while the second thread runs: the walk's thread first
// waits for the samples handed on and prints their text; the second thread
// (should a consumer print) queues its text behind theirs.
class walkPipeline::orderedOutput : public std::streambuf {
public:
    explicit orderedOutput(walkPipeline& pipeline) : m_pipeline(pipeline) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    // The second thread's text is queued behind the sample text; the walk's thread drains first,
    // so its own text comes after.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (std::this_thread::get_id() != m_pipeline.m_owner) {
            m_pipeline.append(s, static_cast<std::size_t>(n));
            return n;
        }
        m_pipeline.drain();
        return m_pipeline.m_console->sputn(s, n);
    }
    int sync() override {
        if (std::this_thread::get_id() != m_pipeline.m_owner) return 0;
        m_pipeline.drain();
        return m_pipeline.m_console->pubsync();
    }

private:
    walkPipeline& m_pipeline;
};

walkPipeline::walkPipeline(const walkSample& shape, handler handle, int threads)
    : m_handle(std::move(handle)), m_owner(std::this_thread::get_id()) {
    if (threads < 2) {
        m_ring.assign(1, shape);
        return;
    }
    // The ring is sized before the thread starts, since work reads it; if no thread starts, one
    // slot remains and threaded stays false.
    m_ring.assign(ringSize(shape), shape);
    try {
        m_worker = std::thread([this] { work(); });
    } catch (const std::system_error&) {
        // No thread to be had: every sample is handled as it comes.
        m_ring.resize(1);
        return;
    }
    // Output is rerouted only once the thread runs, so m_console stays null otherwise, which the
    // destructor relies on.
    m_console = std::cout.rdbuf();
    m_ordered = std::make_unique<orderedOutput>(*this);
    std::cout.rdbuf(m_ordered.get());
}

// stop does not drain: samples not yet handled are dropped with their text.
walkPipeline::~walkPipeline() {
    stop();
    if (m_console != nullptr) std::cout.rdbuf(m_console);
}

walkSample& walkPipeline::next() {
    if (!threaded()) return m_ring.front();
    std::unique_lock<std::mutex> lock(m_mutex);
    // Every slot is filled and unhandled: waits for one to be handled or for a failure, which is
    // then rethrown.
    if (m_filled - m_handled == m_ring.size()) {
        m_producerWaiting = true;
        m_changed.wait(lock, [this] { return m_filled - m_handled < m_ring.size() || m_failure; });
        m_producerWaiting = false;
    }
    if (m_failure) std::rethrow_exception(m_failure);
    return m_ring[m_filled % m_ring.size()];
}

void walkPipeline::push() {
    if (!threaded()) {
        const std::string text = m_handle(m_ring.front());
        if (!text.empty()) std::cout << text << std::flush;
        return;
    }
    bool wake = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_filled;
        // The sleeping second thread is woken only once a batch has gathered, 16 samples for a
        // ring of 64.
        wake = m_workerWaiting && m_filled - m_handled >= batch();
    }
    if (wake) m_changed.notify_all();
}

// Waking the second thread for every sample would cost more than handling
// it: it sleeps until a quarter of the ring is full, or until it is drained.
std::size_t walkPipeline::batch() const { return std::max<std::size_t>(1, m_ring.size() / 4); }

// Drain first so every sample's text is printed, then join, and only then give std::cout back.
void walkPipeline::finish() {
    if (!threaded()) return;
    drain();
    stop();
    std::cout.rdbuf(m_console);
    m_console = nullptr;
    if (m_failure) std::rethrow_exception(m_failure);
}

void walkPipeline::work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Waits for a batch, or for one sample during a drain, or for stop; stopping returns even
        // with samples left.
        if (!m_stopping && m_filled - m_handled < (m_draining ? 1 : batch())) {
            m_workerWaiting = true;
            m_changed.wait(lock, [this] {
                return m_stopping || m_filled - m_handled >= (m_draining ? 1 : batch());
            });
            m_workerWaiting = false;
        }
        if (m_stopping) return;
        const walkSample& sample = m_ring[m_handled % m_ring.size()];
        std::string text;
        std::exception_ptr failure;
        lock.unlock();
        // The walk's thread does not touch this sample until it is counted handled.
        try {
            if (!m_failure) text = m_handle(sample);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        m_text += text;
        if (failure && !m_failure) m_failure = failure;
        ++m_handled;
        // Wakes the walk's thread when it waits for a free slot or for a drain that is now
        // complete.
        if (m_producerWaiting || (m_draining && m_handled == m_filled)) m_changed.notify_all();
    }
}

void walkPipeline::drain() {
    std::string text;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Draining makes the second thread take samples one at a time; the text is printed outside
        // the lock.
        if (m_handled != m_filled) {
            m_draining = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_handled == m_filled || m_stopping; });
            m_draining = false;
        }
        text.swap(m_text);
    }
    if (text.empty()) return;
    m_console->sputn(text.data(), static_cast<std::streamsize>(text.size()));
    m_console->pubsync();
}

void walkPipeline::append(const char* text, std::size_t size) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_text.append(text, size);
}

void walkPipeline::stop() {
    if (!m_worker.joinable()) return;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

// "4" gives 4; "0" or "3x" falls back to the core count.
int walkPipeline::defaultThreads() {
    if (const char* asked = std::getenv(threadsVariable)) {
        int threads = 0;
        const char* end = asked + std::strlen(asked);
        const auto [at, error] = std::from_chars(asked, end, threads);
        if (error == std::errc() && at == end && threads >= 1) return threads;
    }
    return std::thread::hardware_concurrency() >= 2 ? 2 : 1;
}

}  // namespace kelva
