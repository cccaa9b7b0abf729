// The distribution a point's peaks are taken to follow, whichever model the
// engineer chose: one interface for the two-parameter Weibull of the peaks
// less the mean, the three-parameter Weibull of the maxima and the
// generalised Pareto of the excesses over a threshold. Each model is fitted
// by its own estimator, gives F(y) of one value, draws by its inverse, and
// gives the quantiles of the largest of N values, F(y)^N, so that the
// extreme estimates, the bootstrap and the long-term figures built on the
// case distribution F(y)^N all go through the same few calls.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelva {

enum class fitKind { weibull, weibull3, gpd };

// Every model in three numbers, so that a fit can be written down and made
// again: the Weibulls' location (0 for the two-parameter one), scale and
// shape; the generalised Pareto's 0, sigma and xi. NaN without a fit.
struct peakParameters {
    double location = 0.0;
    double scale = 0.0;
    double shape = 0.0;
};

class peakModel {
public:
    virtual ~peakModel() = default;

    // The model of `kind` fitted to the values by its estimator.
    static std::unique_ptr<peakModel> fitted(fitKind kind, std::vector<double> values);
    // The model of `kind` with these parameters, as a fit wrote them.
    static std::unique_ptr<peakModel> withParameters(fitKind kind, const peakParameters& p);
    // "weibull", "weibull3", "gpd": the spelling of -fit and of the tables.
    static const char* name(fitKind kind);
    static std::optional<fitKind> named(const std::string& name);

    virtual fitKind kind() const = 0;
    virtual bool valid() const = 0;
    virtual peakParameters parameters() const = 0;
    // F(y), the probability that one value is at most y.
    virtual double cdf(double y) const = 0;
    // y with F(y) = v, for 0 < v < 1: how the bootstrap draws.
    virtual double inverse(double v) const = 0;
    // y with F(y)^count = q, for 0 < q < 1 and count > 0; NaN without a fit.
    virtual double largestQuantile(double q, double count) const = 0;

    // The same model fitted by the same estimator to other values.
    std::unique_ptr<peakModel> refitted(std::vector<double> values) const;
};

}  // namespace kelva
