// Hands the samples of the statistics walk to their consumers on a second
// thread while the walk's own thread reads and evaluates the next records.
// The samples go round a bounded ring, so memory is that of a few samples
// whatever the number of output times, and they are handled one after
// another in the order they were filled: every statistic is the one a walk
// on one thread gives.
//
// The console reads as it does from a walk on one thread: the text that
// handling a sample gives (its warnings) is printed by the walk's thread, and
// before that thread prints anything else on standard output it waits until
// every sample handed on so far has been handled and its text printed.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "commands/walkSample.h"

namespace kelva {

class walkPipeline {
public:
    // Handles one sample; returns the text to print for it (empty for none).
    using handler = std::function<std::string(const walkSample&)>;

    // shape: a sample sized for the walk's cables. With threads 1, or when no
    // thread can be started, each sample is handled as it is handed on.
    walkPipeline(const walkSample& shape, handler handle, int threads);
    // Stops the second thread without handling what is left (a fatal report
    // is ending the walk) and gives standard output back.
    ~walkPipeline();
    walkPipeline(const walkPipeline&) = delete;
    walkPipeline& operator=(const walkPipeline&) = delete;

    // A sample to fill; waits while every sample of the ring is in use.
    walkSample& next();
    // Hands on the sample that next() gave.
    void push();
    // Waits until every sample is handled and its text printed; rethrows
    // what the handler threw.
    void finish();

    bool threaded() const { return m_worker.joinable(); }
    std::size_t depth() const { return m_ring.size(); }

    // The threads a walk uses: KELVA_WALK_THREADS when it holds a whole number
    // of at least 1, else 2 on a machine of two cores or more, else 1.
    static int defaultThreads();
    static constexpr const char* threadsVariable = "KELVA_WALK_THREADS";
    // The ring holds as many samples as fit in this, between 2 and 64.
    static constexpr std::size_t ringBytes = std::size_t{4} << 20;

private:
    class orderedOutput;

    void work();
    // Waits until every sample handed on is handled, then prints their text.
    void drain();
    // Text printed on the second thread goes after the text of the samples before.
    void append(const char* text, std::size_t size);
    void stop();
    std::size_t batch() const;

    handler m_handle;
    std::vector<walkSample> m_ring;
    std::size_t m_filled = 0;   // samples handed on
    std::size_t m_handled = 0;  // samples handled
    std::string m_text;         // their text, not printed yet
    std::exception_ptr m_failure;
    bool m_stopping = false;
    bool m_draining = false;         // the walk's thread waits for every sample
    bool m_workerWaiting = false;    // the second thread sleeps
    bool m_producerWaiting = false;  // the walk's thread waits for a free sample
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_worker;
    std::thread::id m_owner;
    std::streambuf* m_console = nullptr;  // standard output's own buffer
    std::unique_ptr<orderedOutput> m_ordered;
};

}  // namespace kelva
