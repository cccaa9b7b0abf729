// The logarithmic axis of the graphs: limits at 1, 2 or 5 times a power of
// ten, the closest around the positive values shown, reaching at most a given
// number of decades from the end that matters (the top for a damage, the
// bottom for a life); labels as fine as lets values be read off without
// crowding, and unlabelled grid lines at the whole multiples between them.
#pragma once

#include <string>
#include <vector>

namespace kelva {

class logAxis {
public:
    // The end whose values always show; values beyond the other end leave the plot.
    enum class kept { top, bottom };
    // Powers of ten are wider than plain numbers: the labels of a graph with
    // this axis take smaller type, and its title moves further left.
    static constexpr int labelFontSize = 12;
    static constexpr double titleX = 14.0;

    double low = 0.1;
    double high = 1.0;
    std::vector<double> labelled;  // upwards

    // Around the positive values [smallest, largest]; from 0.1 to 1 when
    // there is nothing to show.
    static logAxis around(double smallest, double largest, int decades, kept end);

    // 0 at low, 1 at high.
    double fraction(double value) const;
    // The values of the horizontal grid lines: the whole multiples of the
    // powers of ten, then the labelled values.
    std::vector<double> gridValues() const;
    bool isLabelled(double value) const;
    // A plain number within plainDecades of 1 (0.002, 500); beyond, "10"
    // with the exponent raised, after the mantissa and "×" where the value
    // is not a power of ten (SVG text).
    static constexpr int plainDecades = 3;
    static std::string label(double value);
};

}  // namespace kelva
