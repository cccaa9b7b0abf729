// The extreme estimate of one point from its peaks, by the model the engineer
// chose (-fit): the values the model is fitted to, what its quantiles are
// added to, and how many values the target duration holds.
//   weibull:  the peaks less the mean; added to the mean; N_D = D / Tz.
//   weibull3: the maxima themselves; added to nothing; N_D = D / Tz.
//   gpd:      the excesses of the maxima over u = mean + F std of the maxima
//             (std divided by their count); added to u; N_u = m D / (t_n - t_1)
//             for the m excesses over a record from t_1 to t_n.
// The most probable maximum (MPM) and q90 are the 1/e and 0.9 quantiles of
// the largest of N values. An estimate is also made again from what partial
// results keep (the model's parameters, the offset, the number of values and
// N), which is all a parametric bootstrap or the case distribution
// F_case(x) = F(x - offset)^N needs.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "statistics/peakModel.h"

namespace kelva {

// The choice of model of a run: -fit and -threshold.
struct fitSettings {
    fitKind kind = fitKind::weibull;
    double threshold = 1.4;  // F of the gpd threshold, in standard deviations of the maxima
};

class extremeEstimate {
public:
    // The values a model is fitted to, with the offset and count of its quantiles.
    struct sample {
        std::vector<double> values;
        double offset = 0.0;
        double count = 0.0;
    };

    // peaks: the global maxima between successive mean up-crossings, less
    // the mean; span = t_n - t_1 of the point's values; duration D (s).
    static sample sampleOf(const fitSettings& settings, const std::vector<double>& peaks, double mean, double tz,
                           double span, double duration);
    static extremeEstimate of(fitKind kind, const sample& s);

    // No fit: every figure NaN.
    extremeEstimate();
    // As partial results keep it.
    extremeEstimate(fitKind kind, const peakParameters& p, double offset, long values, double count);

    fitKind kind() const { return m_model->kind(); }
    bool valid() const { return m_model->valid(); }
    const peakModel& model() const { return *m_model; }
    double offset() const { return m_offset; }
    long values() const { return m_values; }  // the number of values fitted
    double count() const { return m_count; }  // N, the values the target duration holds

    // offset + the q quantile of the largest of N values.
    double largest(double q) const;
    double mpm() const;
    double q90() const;
    // F_case(x) = F(x - offset)^N: the distribution of the largest value of the target duration.
    double caseCdf(double x) const;

    // The columns of a table naming the model's parameters, tab-separated,
    // and the header words that name the model and when it has no fit.
    static const char* columns(fitKind kind);
    static std::string description(const fitSettings& settings);
    static const char* noFitReason(fitKind kind);
    // The parameter columns of this estimate, each number written by writeNumber.
    void writeColumns(std::ostream& out, void (*writeNumber)(std::ostream&, double)) const;

    static const double mostProbableQuantile;  // 1/e
    static constexpr double q90Quantile = 0.9;

private:
    std::shared_ptr<const peakModel> m_model;
    double m_offset;
    long m_values = 0;
    double m_count;
};

}  // namespace kelva
