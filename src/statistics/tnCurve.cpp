#include "statistics/tnCurve.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "input/kelvaIO.h"

namespace kelva {

namespace {

bool positiveFinite(double x) { return std::isfinite(x) && x > 0.0; }

std::string number(double x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

}  // namespace

tnCurve::tnCurve(std::string name, double aD, double m) : m_name(std::move(name)), m_aD(aD), m_m(m) {}

std::optional<tnCurve> tnCurve::parse(const std::string& text) {
    for (const tnCurve& c : named())
        if (c.name() == text) return c;
    // A pair: exactly two numbers between the separators of the input language.
    std::string spaced = text;
    for (char& c : spaced)
        if (kelvaIO::checkUnwanted(c)) c = ' ';
    std::istringstream in(spaced);
    double values[2] = {0.0, 0.0};
    if (!(in >> values[0] >> values[1]) || !(in >> std::ws).eof()) return std::nullopt;
    if (!positiveFinite(values[0]) || !positiveFinite(values[1])) return std::nullopt;
    return tnCurve("(" + number(values[0]) + "," + number(values[1]) + ")", values[0], values[1]);
}

const std::vector<tnCurve>& tnCurve::named() {
    static const std::vector<tnCurve> curves = {{"chain-studless", 6.0e10, 3.0},
                                                {"chain-studlink", 1.2e11, 3.0},
                                                {"wire-stranded", 3.4e14, 4.0},
                                                {"wire-spiral", 1.7e17, 4.8}};
    return curves;
}

const tnCurve& tnCurve::standard() { return named().front(); }

std::string tnCurve::describe() const {
    return m_name + " (aD " + number(m_aD) + ", m " + number(m_m) + ")";
}

}  // namespace kelva
