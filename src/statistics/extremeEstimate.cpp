/*
 * Turns a point's peaks into the sample a chosen model is fitted to, fits it, and reads extremes
 * off the distribution of the largest of N values. sampleOf picks the values, offset and N for the
 * kind. of fits the values through peakModel and keeps the offset, the number of values and N, the
 * same things the partial-results constructor takes. largest, mpm, q90 and caseCdf each put the
 * offset back onto what the model gives.
 */
#include "statistics/extremeEstimate.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace kelva {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// u = mean + mean(p) + F std(p) of the peaks p less the mean; the excesses
// over it are those of the peaks over mean(p) + F std(p).
extremeEstimate::sample excessesOf(const std::vector<double>& peaks, double mean, double factor, double span,
                                   double duration) {
    // Average and standard deviation are over the peaks alone, dividing by their count. With no
    // peaks both are 0/0 = NaN; no peak exceeds NaN, so the sample is empty with a NaN offset.
    double sum = 0.0;
    for (const double p : peaks) sum += p;
    const double n = static_cast<double>(peaks.size());
    const double average = sum / n;
    double squares = 0.0;
    for (const double p : peaks) squares += (p - average) * (p - average);
    // Example: peaks averaging 100 N with std 20 N and F 1.4 give a level of 128 N. A peak of 150
    // N is then an excess of 22 N, and with a mean of 1000 N the offset is 1128 N.
    const double level = average + factor * std::sqrt(squares / n);
    extremeEstimate::sample s;
    for (const double p : peaks)
        if (p > level) s.values.push_back(p - level);
    s.offset = mean + level;
    // Scales the m excesses of the record span to the target duration: 30 excesses over 3600 s
    // give N = 90 for 10800 s.
    s.count = static_cast<double>(s.values.size()) * duration / span;
    return s;
}

}  // namespace

const double extremeEstimate::mostProbableQuantile = std::exp(-1.0);

extremeEstimate::sample extremeEstimate::sampleOf(const fitSettings& settings, const std::vector<double>& peaks,
                                                  double mean, double tz, double span, double duration) {
    switch (settings.kind) {
    case fitKind::weibull3: {
        // The maxima themselves are fitted, so the mean goes into each value and the offset is 0.
        // Duration 10800 s and Tz 9 s give N = 1200.
        sample s{peaks, 0.0, duration / tz};
        for (double& x : s.values) x += mean;
        return s;
    }
    case fitKind::gpd: return excessesOf(peaks, mean, settings.threshold, span, duration);
    case fitKind::weibull: break;
    }
    return {peaks, mean, duration / tz};
}

extremeEstimate extremeEstimate::of(fitKind kind, const sample& s) {
    extremeEstimate e;
    e.m_model = peakModel::fitted(kind, s.values);
    e.m_offset = s.offset;
    e.m_values = static_cast<long>(s.values.size());
    e.m_count = s.count;
    return e;
}

extremeEstimate::extremeEstimate()
    : m_model(peakModel::fitted(fitKind::weibull, {})), m_offset(notANumber), m_count(notANumber) {}

extremeEstimate::extremeEstimate(fitKind kind, const peakParameters& p, double offset, long values, double count)
    : m_model(peakModel::withParameters(kind, p)), m_offset(offset), m_values(values), m_count(count) {}

double extremeEstimate::largest(double q) const { return m_offset + m_model->largestQuantile(q, m_count); }

double extremeEstimate::mpm() const { return largest(mostProbableQuantile); }

double extremeEstimate::q90() const { return largest(q90Quantile); }

// Example: with F(x - offset) = 0.999 and N = 1000, the power is about 0.368, near 1/e, so such an
// x lies near the MPM.
double extremeEstimate::caseCdf(double x) const { return std::pow(m_model->cdf(x - m_offset), m_count); }

const char* extremeEstimate::columns(fitKind kind) {
    switch (kind) {
    case fitKind::weibull3: return "weibullLocation[N]\tweibullScale[N]\tweibullShape";
    case fitKind::gpd: return "threshold[N]\texcesses\tgpdScale[N]\tgpdShape";
    case fitKind::weibull: break;
    }
    return "weibullShape\tweibullScale[N]";
}

std::string extremeEstimate::description(const fitSettings& settings) {
    std::ostringstream out;
    switch (settings.kind) {
    case fitKind::weibull3:
        out << "fit weibull3: three-parameter Weibull of the maxima by probability-weighted moments (MPM and q90: "
               "the 1/e and 0.9 quantiles of the largest maximum";
        break;
    case fitKind::gpd:
        out << "fit gpd: generalised Pareto of the excesses over the threshold mean + " << settings.threshold
            << " std of the maxima by probability-weighted moments (MPM and q90: threshold + the 1/e and 0.9 "
               "quantiles of the largest excess";
        break;
    case fitKind::weibull:
        out << "fit weibull: two-parameter Weibull of the peaks less the mean by probability-weighted moments "
               "(MPM and q90: mean + the 1/e and 0.9 quantiles of the largest peak";
        break;
    }
    out << " in the target duration)";
    return out.str();
}

const char* extremeEstimate::noFitReason(fitKind kind) {
    switch (kind) {
    case fitKind::weibull3:
        return "with NaN weibull3 fit and extremes (fewer than 4 peaks, or a scale or shape that is not a finite "
               "number above 0)";
    case fitKind::gpd:
        return "with NaN gpd fit and extremes (fewer than 10 excesses, or a scale that is not a finite number "
               "above 0)";
    case fitKind::weibull: break;
    }
    return "with NaN Weibull fit and extremes (fewer than 2 peaks, lambda2 <= 0 or lambda2 >= lambda1)";
}

void extremeEstimate::writeColumns(std::ostream& out, void (*writeNumber)(std::ostream&, double)) const {
    const peakParameters p = m_model->parameters();
    const auto column = [&](double x) {
        out << "\t";
        writeNumber(out, x);
    };
    switch (kind()) {
    case fitKind::weibull3:
        for (const double x : {p.location, p.scale, p.shape}) column(x);
        return;
    case fitKind::gpd:
        column(m_offset);
        // The count is written with <<, not through writeNumber, so it stays a whole number. The
        // column order here matches columns(kind).
        out << "\t" << m_values;  // a count, written whole
        for (const double x : {p.scale, p.shape}) column(x);
        return;
    case fitKind::weibull: break;
    }
    for (const double x : {p.shape, p.scale}) column(x);
}

}  // namespace kelva
