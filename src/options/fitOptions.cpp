/*
 * Reads -fit, -threshold, -confidence and -bootstrap only when they are given, so an absent one
 * keeps the default of fitOptions or fitSettings. refuse does not return, so each dereference
 * after it is reached only with a value.
 */
#include "options/fitOptions.h"

#include "options/argumentList.h"
#include "options/numberText.h"

namespace kelva {

fitOptions fitOptions::read(const argumentList& args) {
    fitOptions o;
    if (const auto f = args.value("-fit")) {
        const std::optional<fitKind> kind = peakModel::named(*f);
        if (!kind) numberText::refuse("-fit", "weibull, weibull3 or gpd", *f);
        o.fit.kind = *kind;
    }
    if (const auto t = args.value("-threshold")) {
        const std::optional<double> f = numberText::decimal(*t);
        if (!f) numberText::refuse("-threshold", "a finite number (standard deviations of the maxima)", *t);
        o.fit.threshold = *f;
    }
    if (const auto c = args.value("-confidence")) {
        const std::optional<double> level = numberText::decimal(*c);
        // Both bounds are open, so 0 and 1 are refused.
        if (!level || !(*level > 0.0 && *level < 1.0)) numberText::refuse("-confidence", "a number between 0 and 1", *c);
        o.confidence = *level;
    }
    // The count must be at least fewestResamples (100); a count above int's range is refused too.
    if (const auto b = args.value("-bootstrap")) o.resamples = numberText::wholeFrom("-bootstrap", *b, fewestResamples);
    return o;
}

}  // namespace kelva
