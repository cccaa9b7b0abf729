#include "campaign/caseProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelva {

caseProgress::caseProgress(int total, int jobs) : m_total(total), m_jobs(std::max(1, jobs)) {}

std::string caseProgress::finished(const std::string& name, int exitCode, double seconds) {
    ++m_done;
    m_seconds += seconds;
    std::string line = "[" + std::to_string(m_done) + "/" + std::to_string(m_total) + "] " + name + ": ";
    line += exitCode == 0 ? "done in " + duration(seconds)
                          : "failed with exit code " + std::to_string(exitCode) + " after " + duration(seconds);
    const int remaining = m_total - m_done;
    if (remaining <= 0) return line + "; none left";
    // The cases left, at the mean time so far, as many at once as run at once.
    const double estimate = remaining * (m_seconds / m_done) / std::min(m_jobs, remaining);
    return line + "; " + left(estimate);
}

// Three significant digits from a second up, two below (0.0073 s), never
// an exponent: a time that took milliseconds does not read "0.0 s".
std::string caseProgress::duration(double seconds) {
    char text[48];
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        std::snprintf(text, sizeof text, "%g s", seconds);
        return text;
    }
    const int magnitude = static_cast<int>(std::floor(std::log10(seconds)));
    const int decimals = std::max(0, seconds < 1.0 ? 1 - magnitude : 2 - magnitude);
    std::snprintf(text, sizeof text, "%.*f s", decimals, seconds);
    return text;
}

std::string caseProgress::left(double seconds) {
    char text[48];
    if (seconds < 59.5)
        std::snprintf(text, sizeof text, "about %.0f s left", std::max(1.0, std::round(seconds)));
    else if (seconds < 90 * 60)
        std::snprintf(text, sizeof text, "about %.0f min left", std::max(1.0, std::round(seconds / 60)));
    else
        std::snprintf(text, sizeof text, "about %.1f h left", seconds / 3600);
    return text;
}

}  // namespace kelva
