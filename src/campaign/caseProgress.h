// The line a campaign prints on standard output as each case finishes, in
// the order they finish: "[37/120] rough3: done in 12.3 s; about 2 min left",
// the estimate made from the cases done so far and the number run at once.
#pragma once

#include <string>

namespace kelva {

class caseProgress {
public:
    caseProgress(int total, int jobs);

    // The line of the next case to finish (exit code 0: done).
    std::string finished(const std::string& name, int exitCode, double seconds);

    // "12.3 s", "0.0073 s": two or three significant digits
    static std::string duration(double seconds);
    // "about 40 s left", "about 2 min left", "about 1.5 h left"
    static std::string left(double seconds);

private:
    int m_total;
    int m_jobs;
    int m_done = 0;
    double m_seconds = 0.0;  // of the cases done
};

}  // namespace kelva
