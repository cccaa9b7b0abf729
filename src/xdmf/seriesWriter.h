// Writes the steps of an XDMF series on a thread of its own, so that the next
// output time is reloaded and its fields computed while the last one is
// written and flushed: the two take about as long. The steps are written in
// the order given, each to cables.h5 first and then to cables.xmf, so the
// document only ever describes data that is on disk. Only this thread calls
// the HDF5 library while it runs. Where no thread can be started, each step
// is written by add itself.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "xdmf/cableFrame.h"

namespace kelva {

class hdf5SeriesFile;
class xdmfDocument;

class seriesWriter {
public:
    seriesWriter(hdf5SeriesFile& data, xdmfDocument& document);
    // Stops after the step in hand; steps still queued are dropped.
    ~seriesWriter();
    seriesWriter(const seriesWriter&) = delete;
    seriesWriter& operator=(const seriesWriter&) = delete;

    // Queues a step, waiting while the queue is full. A failure of the
    // writing thread (such as xdmfWriteError) is thrown here or by finish().
    void add(int step, double time, std::vector<cableFrame> frames);
    // Waits until every queued step is written and stops the thread.
    void finish();

private:
    struct queuedStep {
        int step = 0;
        double time = 0.0;
        std::vector<cableFrame> frames;
    };
    // Two steps in hand bound the memory and keep both threads busy.
    static constexpr std::size_t capacity = 2;

    void write(int step, double time, const std::vector<cableFrame>& frames);
    void run();
    bool next(queuedStep& out);
    void stop(bool drain);
    void rethrowFailure();

    hdf5SeriesFile& m_data;
    xdmfDocument& m_document;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<queuedStep> m_queue;
    bool m_stopping = false;
    bool m_drain = true;
    std::exception_ptr m_failure;
    std::thread m_thread;
    bool m_inline = false;  // no thread could be started: add writes each step itself
};

}  // namespace kelva
