/*
 * Builds result file names by appending fixed suffixes and ".dat" to an output name; path joins
 * folder and file with '/'.
 */
#include "results/resultFileNames.h"

namespace kelva {

namespace {

// After the output name, in the order of resultFileNames::derived.
const char* const derivedSuffixes[] = {"_position", "_velocity", "_tension", "_tangent", "_strain", "_strainRate"};

}  // namespace

std::string resultFileNames::meshStem(const std::string& name) { return name + "_mesh"; }

std::string resultFileNames::derivedStem(const std::string& name, derived quantity) {
    // Indexes the suffix table by the enumerator's value, so the table and the enum must list the
    // quantities in the same order.
    return name + derivedSuffixes[static_cast<int>(quantity)];
}

std::string resultFileNames::sPlotStem(const std::string& name) { return name + "_sPlot"; }

std::string resultFileNames::file(const std::string& stem) { return stem + ".dat"; }

std::string resultFileNames::path(const std::string& folder, const std::string& stem) {
    return folder + "/" + file(stem);
}

}  // namespace kelva
