/*
 * Turns text into a curve: an exact name from the named list first, then meanload( with four
 * numbers, then any two numbers. A parsed curve's name is rebuilt from its numbers as they print,
 * so different spellings of the same numbers give the same name. The mean-load term scales aD
 * through factor.
 */
#include "statistics/tnCurve.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "input/kelvaIO.h"

namespace kelva {

namespace {

bool positiveFinite(double x) { return std::isfinite(x) && x > 0.0; }

// Six significant digits, the stream default: 6e10 and 60000000000 both print as 6e+10.
std::string number(double x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

// Exactly `count` numbers between the separators of the input language.
std::optional<std::vector<double>> numbersIn(const std::string& text, std::size_t count) {
    // Characters that kelvaIO::checkUnwanted flags become spaces, so they only separate the
    // numbers.
    std::string spaced = text;
    for (char& c : spaced)
        if (kelvaIO::checkUnwanted(c)) c = ' ';
    std::istringstream in(spaced);
    std::vector<double> values(count);
    for (double& x : values)
        if (!(in >> x)) return std::nullopt;
    // Anything but whitespace after the last number rejects the text.
    if (!(in >> std::ws).eof()) return std::nullopt;
    return values;
}

const std::string meanLoadWord = "meanload";

}  // namespace

tnCurve::tnCurve(std::string name, double aD, double m, double b, double mbs)
    : m_name(std::move(name)), m_aD(aD), m_m(m), m_meanLoad{b, mbs} {}

std::optional<tnCurve> tnCurve::parse(const std::string& text) {
    for (const tnCurve& c : named())
        if (c.name() == text) return c;
    // The prefix check guarantees the text is not empty when back() is read.
    if (text.rfind(meanLoadWord + "(", 0) == 0 && text.back() == ')') {
        const auto v = numbersIn(text.substr(meanLoadWord.size()), 4);
        // Only b may be zero or negative.
        if (!v || !positiveFinite((*v)[0]) || !positiveFinite((*v)[1]) || !std::isfinite((*v)[2]) ||
            !positiveFinite((*v)[3]))
            return std::nullopt;
        return tnCurve(meanLoadWord + "(" + number((*v)[0]) + "," + number((*v)[1]) + "," + number((*v)[2]) + "," +
                           number((*v)[3]) + ")",
                       (*v)[0], (*v)[1], (*v)[2], (*v)[3]);
    }
    const auto v = numbersIn(text, 2);
    if (!v || !positiveFinite((*v)[0]) || !positiveFinite((*v)[1])) return std::nullopt;
    return tnCurve("(" + number((*v)[0]) + "," + number((*v)[1]) + ")", (*v)[0], (*v)[1]);
}

double tnCurve::meanLoadTerm::factor(double meanTension) const {
    if (!present()) return 1.0;
    // At 30 % MBS with b = -0.0519 the factor is 10^(-0.0519 * 10), about 0.30, so aD and the
    // cycles endured at a given range drop to about 0.30 of those at 20 %.
    return std::pow(10.0, b * (100.0 * meanTension / mbs - 20.0));
}

const std::vector<tnCurve>& tnCurve::named() {
    // Built once on the first call; none of these has a mean-load term.
    static const std::vector<tnCurve> curves = {{"chain-studless", 6.0e10, 3.0},
                                                {"chain-studlink", 1.2e11, 3.0},
                                                {"wire-stranded", 3.4e14, 4.0},
                                                {"wire-spiral", 1.7e17, 4.8}};
    return curves;
}

const tnCurve& tnCurve::standard() { return named().front(); }

std::string tnCurve::describe() const {
    if (m_meanLoad.present())
        return m_name + " (aD " + number(m_aD) + " at a mean of 20 % MBS, m " + number(m_m) + ", b " +
               number(m_meanLoad.b) + " per % MBS, MBS " + number(m_meanLoad.mbs) + " N)";
    return m_name + " (aD " + number(m_aD) + ", m " + number(m_m) + ")";
}

}  // namespace kelva
