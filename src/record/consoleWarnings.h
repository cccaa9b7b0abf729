// Keeps the warnings a run gives on its console for the run's record: while
// it lives, everything written to the stream it watches goes on, unchanged
// and unbuffered, to where it went before, and every line that starts with
// "WARNING" is kept (without its end of line).
#pragma once

#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace kelva {

class consoleWarnings : public std::streambuf {
public:
    explicit consoleWarnings(std::ostream& watched);
    ~consoleWarnings() override;  // the stream writes where it wrote before
    consoleWarnings(const consoleWarnings&) = delete;
    consoleWarnings& operator=(const consoleWarnings&) = delete;

    // The warnings so far, in the order given.
    std::vector<std::string> lines() const;

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    void see(const char* text, std::streamsize count);

    std::ostream& m_watched;
    std::streambuf* m_original;
    std::string m_line;  // the line being written, while it may still be a warning
    std::vector<std::string> m_warnings;
    mutable std::mutex m_mutex;
};

}  // namespace kelva
