#include "graphs/logAxis.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace kelva {

namespace {

constexpr double roundOff = 1e-9;

bool positive(double x) { return x > 0.0 && std::isfinite(x); }

int exponentOf(double x) { return static_cast<int>(std::floor(std::log10(x) + roundOff)); }

// The largest value 1, 2 or 5 times a power of ten not above x, and the smallest not below it.
double stepDown(double x) {
    const double unit = std::pow(10.0, exponentOf(x));
    const double m = x / unit * (1.0 + roundOff);
    return (m >= 5.0 ? 5.0 : m >= 2.0 ? 2.0 : 1.0) * unit;
}
double stepUp(double x) {
    const double unit = std::pow(10.0, exponentOf(x));
    const double m = x / unit * (1.0 - roundOff);
    return (m <= 1.0 ? 1.0 : m <= 2.0 ? 2.0 : m <= 5.0 ? 5.0 : 10.0) * unit;
}

// Every mantissa times a power of ten in [low, high].
std::vector<double> valuesBetween(double low, double high, const std::vector<double>& mantissas) {
    std::vector<double> values;
    for (int e = exponentOf(low); e <= exponentOf(high); ++e)
        for (double k : mantissas) {
            const double v = k * std::pow(10.0, e);
            if (v >= low * (1.0 - roundOff) && v <= high * (1.0 + roundOff)) values.push_back(v);
        }
    return values;
}

std::vector<double> mantissasBy(double step) {
    std::vector<double> m;
    for (int i = 0; 1.0 + i * step < 10.0 - roundOff; ++i) m.push_back(1.0 + i * step);
    return m;
}

// The finest labels, at most maxLabels of them, that let values be read off:
// steps of a tenth, a fifth or a half of the power of ten, whole multiples,
// then 1, 2 and 5, then the powers of ten alone.
std::vector<double> labelsBetween(double low, double high) {
    constexpr std::size_t maxLabels = 12;
    for (const std::vector<double>& mantissas :
         {mantissasBy(0.1), mantissasBy(0.2), mantissasBy(0.5), mantissasBy(1.0), std::vector<double>{1.0, 2.0, 5.0}}) {
        std::vector<double> values = valuesBetween(low, high, mantissas);
        if (values.size() <= maxLabels) return values;
    }
    return valuesBetween(low, high, {1.0});
}

// The limits around [smallest, largest] with the kept end always inside.
void limits(logAxis& a, double smallest, double largest, int decades, logAxis::kept end) {
    if (end == logAxis::kept::top) {
        if (!positive(largest)) return;
        const double floor = largest * std::pow(10.0, -decades);
        a.low = stepDown(positive(smallest) ? std::max(smallest, floor) : largest);
        a.high = stepUp(largest);
    } else {
        if (!positive(smallest)) return;
        a.low = stepDown(smallest);
        const double ceiling = smallest * std::pow(10.0, decades);
        a.high = stepUp(positive(largest) ? std::min(largest, ceiling) : smallest);
    }
    if (a.high <= a.low * (1.0 + roundOff)) a.high = stepUp(a.low * (1.0 + 1e-6));
}

}  // namespace

logAxis logAxis::around(double smallest, double largest, int decades, kept end) {
    logAxis a;
    limits(a, smallest, largest, decades, end);
    a.labelled = labelsBetween(a.low, a.high);
    return a;
}

double logAxis::fraction(double value) const { return std::log10(value / low) / std::log10(high / low); }

std::vector<double> logAxis::gridValues() const {
    std::vector<double> lines = valuesBetween(low, high, mantissasBy(1.0));
    lines.insert(lines.end(), labelled.begin(), labelled.end());
    return lines;
}

bool logAxis::isLabelled(double value) const {
    return std::find(labelled.begin(), labelled.end(), value) != labelled.end();
}

std::string logAxis::label(double value) {
    const int e = exponentOf(value);
    const double mantissa = std::round(value / std::pow(10.0, e) * 10.0) / 10.0;
    std::ostringstream factor;
    // Within three decades of 1 a plain number reads faster: 200, not 2×10².
    if (e >= -plainDecades && e <= plainDecades) {
        factor << mantissa * std::pow(10.0, e);
        return factor.str();
    }
    factor << mantissa;
    return (mantissa == 1.0 ? "" : factor.str() + "×") + "10<tspan dy=\"-7\" font-size=\"10\">" +
           std::to_string(e) + "</tspan>";
}

}  // namespace kelva
