/*
 * Maps each fitKind to its concrete model class, to its stored parameters and to its spelling, and
 * maps a spelling back to a kind. Every switch returns for weibull3 and gpd and otherwise falls
 * through to the two-parameter Weibull, so a kind value outside the three also gets the Weibull.
 */
#include "statistics/peakModel.h"

#include "statistics/gpdFit.h"
#include "statistics/weibull3Fit.h"
#include "statistics/weibullFit.h"

namespace kelva {

std::unique_ptr<peakModel> peakModel::fitted(fitKind kind, std::vector<double> values) {
    switch (kind) {
    case fitKind::weibull3: return std::make_unique<weibull3Fit>(std::move(values));
    case fitKind::gpd: return std::make_unique<gpdFit>(std::move(values));
    case fitKind::weibull: break;
    }
    return std::make_unique<weibullFit>(std::move(values));
}

std::unique_ptr<peakModel> peakModel::withParameters(fitKind kind, const peakParameters& p) {
    switch (kind) {
    case fitKind::weibull3: return std::make_unique<weibull3Fit>(weibull3Fit::withParameters(p));
    // The generalised Pareto is made from scale and shape only; the location in p is not passed
    // on.
    case fitKind::gpd: return std::make_unique<gpdFit>(gpdFit::withParameters(p.scale, p.shape));
    case fitKind::weibull: break;
    }
    // weibullFit::withParameters takes shape before scale, the reverse of the gpdFit call above.
    return std::make_unique<weibullFit>(weibullFit::withParameters(p.shape, p.scale));
}

const char* peakModel::name(fitKind kind) {
    switch (kind) {
    case fitKind::weibull3: return "weibull3";
    case fitKind::gpd: return "gpd";
    case fitKind::weibull: break;
    }
    return "weibull";
}

std::optional<fitKind> peakModel::named(const std::string& name) {
    // Goes through name(), so each spelling is written once; a string matching none gives nullopt.
    for (const fitKind k : {fitKind::weibull, fitKind::weibull3, fitKind::gpd})
        if (name == peakModel::name(k)) return k;
    return std::nullopt;
}

std::unique_ptr<peakModel> peakModel::refitted(std::vector<double> values) const {
    return fitted(kind(), std::move(values));
}

}  // namespace kelva
