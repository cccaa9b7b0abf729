#include "xdmf/seriesWriter.h"

#include <system_error>
#include <utility>

#include "input/printer.h"
#include "xdmf/hdf5SeriesFile.h"
#include "xdmf/xdmfDocument.h"

namespace kelva {

seriesWriter::seriesWriter(hdf5SeriesFile& data, xdmfDocument& document) : m_data(data), m_document(document) {
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // Where no thread can be started (a process or address-space limit)
        // every step is written as it is added, the same files in the same order.
        m_inline = true;
        return;
    }
    // A fatal report on the reading side ends the process while this thread
    // may be inside the HDF5 library: it stops after the step in hand first.
    // Nothing of a stopped run is kept, so the steps still queued are dropped.
    printer::setStopHandler([this] { stop(false); });
}

seriesWriter::~seriesWriter() { stop(false); }

void seriesWriter::add(int step, double time, std::vector<cableFrame> frames) {
    if (m_inline) {
        write(step, time, frames);
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.size() < capacity || m_failure || m_stopping; });
    if (!m_failure && !m_stopping) m_queue.push_back({step, time, std::move(frames)});
    m_changed.notify_all();
    lock.unlock();
    rethrowFailure();
}

void seriesWriter::finish() {
    stop(true);
    rethrowFailure();
}

void seriesWriter::stop(bool drain) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_drain = m_drain && drain;
    }
    m_changed.notify_all();
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
    printer::setStopHandler(nullptr);
}

void seriesWriter::rethrowFailure() {
    std::exception_ptr failure;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        failure = m_failure;
    }
    if (failure) std::rethrow_exception(failure);
}

bool seriesWriter::next(queuedStep& out) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
    if (m_queue.empty() || (m_stopping && !m_drain)) return false;
    out = std::move(m_queue.front());
    m_queue.pop_front();
    m_changed.notify_all();
    return true;
}

void seriesWriter::write(int step, double time, const std::vector<cableFrame>& frames) {
    m_data.writeStep(step, time, frames);
    m_document.addStep(step, time, frames);
}

void seriesWriter::run() {
    queuedStep s;
    try {
        while (next(s)) write(s.step, s.time, s.frames);
    } catch (...) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_failure = std::current_exception();
        m_changed.notify_all();
    }
}

}  // namespace kelva
