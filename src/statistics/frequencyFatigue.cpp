/*
 * Static formulas turning the spectral moments of a stress series into Miner damage over a
 * duration. Dirlik's parameters come from alpha2 and the ratio xm; its range moment, times the
 * peak rate and the duration, over aD, gives the damage, as the Rayleigh moment does with the
 * up-crossing rate. Tovo-Benasciutti reweights the narrow-band damage, so it calls
 * narrowBandDamage rather than a range moment of its own.
 */
#include "statistics/frequencyFatigue.h"

#include <cmath>

namespace kelva {

frequencyFatigue::dirlikParameters frequencyFatigue::dirlik(const densityMoments& s) {
    const double a2 = s.alpha2();
    // xm = (m1 / m0) sqrt(m2 / m4); each parameter below uses those before it, so they must be
    // worked in this order.
    const double xm = s.m1 / s.m0 * std::sqrt(s.m2 / s.m4);
    dirlikParameters p;
    p.d1 = 2.0 * (xm - a2 * a2) / (1.0 + a2 * a2);
    p.r = (a2 - xm - p.d1 * p.d1) / (1.0 - a2 - p.d1 + p.d1 * p.d1);
    p.d2 = (1.0 - a2 - p.d1 + p.d1 * p.d1) / (1.0 - p.r);
    p.d3 = 1.0 - p.d1 - p.d2;
    p.q = 1.25 * (a2 - p.d3 - p.d2 * p.r) / p.d1;
    return p;
}

double frequencyFatigue::narrowBandRangeMoment(const densityMoments& s, double m) {
    // (2 sqrt(2 m0))^m Gamma(1 + m/2): for m0 = 1 and m = 2 this is 8 times Gamma(2), so 8.
    return std::pow(2.0 * std::sqrt(2.0 * s.m0), m) * std::tgamma(1.0 + m / 2.0);
}

double frequencyFatigue::dirlikRangeMoment(const densityMoments& s, double m) {
    const dirlikParameters p = dirlik(s);
    const double rayleigh = std::pow(std::sqrt(2.0), m) * std::tgamma(1.0 + m / 2.0);
    return std::pow(2.0 * std::sqrt(s.m0), m) *
           (p.d1 * std::pow(p.q, m) * std::tgamma(1.0 + m) + rayleigh * (p.d2 * std::pow(std::abs(p.r), m) + p.d3));
}

double frequencyFatigue::narrowBandDamage(const densityMoments& s, double duration, const tnCurve& curve) {
    return duration * s.upCrossingRate() * narrowBandRangeMoment(s, curve.m()) / curve.aD();
}

double frequencyFatigue::dirlikDamage(const densityMoments& s, double duration, const tnCurve& curve) {
    return duration * s.peakRate() * dirlikRangeMoment(s, curve.m()) / curve.aD();
}

double frequencyFatigue::tovoBenasciuttiWeight(const densityMoments& s) {
    const double a1 = s.alpha1();
    const double a2 = s.alpha2();
    // At a2 = 1 the denominator is zero, so the narrow-band limit takes weight 1 directly.
    if (a2 == 1.0) return 1.0;
    return (a1 - a2) * (1.112 * (1.0 + a1 * a2 - (a1 + a2)) * std::exp(2.11 * a2) + (a1 - a2)) /
           ((a2 - 1.0) * (a2 - 1.0));
}

double frequencyFatigue::tovoBenasciuttiDamage(const densityMoments& s, double duration, const tnCurve& curve) {
    const double b = tovoBenasciuttiWeight(s);
    return narrowBandDamage(s, duration, curve) * (b + (1.0 - b) * std::pow(s.alpha2(), curve.m() - 1.0));
}

}  // namespace kelva
