// Converts the numbers of one line of a text record file on a background
// thread, while the walk computes the step it already has: in a walk over
// the stored times, converting the numbers is most of the work. One thread
// serves every file of the process; each file has at most one line in hand,
// and a walk waiting for one line converts another queued one meanwhile.
//
// The conversion is the same textNumbers reading the walk does, so a line
// taken from here holds exactly the values the walk would have read. A line
// that does not hold exactly the expected count of numbers is not taken: the
// walk reads it itself, with its usual checks and messages.
#pragma once

#include <atomic>
#include <ios>
#include <mutex>
#include <string_view>
#include <vector>

namespace kelva {

class numbersAhead {
public:
    numbersAhead() = default;
    // Waits for a conversion in hand: its line must stay valid until then.
    ~numbersAhead() { settle(); }
    numbersAhead(const numbersAhead&) = delete;
    numbersAhead& operator=(const numbersAhead&) = delete;

    // Starts converting count numbers from line, which begins at file
    // position at. The line's bytes must not change until take() or
    // settle(). A conversion in hand is dropped first.
    void start(std::streamoff at, std::string_view line, int count);

    // The count numbers of the line at file position at, when that line was
    // converted ahead and holds them and nothing else; nullptr otherwise.
    // Waits for the conversion to end; the numbers stay valid until the next
    // call of any member.
    const double* take(std::streamoff at, int count);

    // Stops a conversion in hand and waits until its line is no longer read.
    void settle();

    // Converts the line taken from the queue, by whichever thread took it:
    // lock holds the queue's mutex, is released while converting and is held
    // again on return.
    void convert(std::unique_lock<std::mutex>& lock);

private:
    enum : int { idle, queued, running, done };

    void waitWhileBusy();

    std::string_view m_line;
    std::streamoff m_at = -1;
    int m_count = 0;
    bool m_whole = false;
    std::vector<double> m_values;
    std::atomic<int> m_state{idle};
    std::atomic<bool> m_cancel{false};
};

}  // namespace kelva
