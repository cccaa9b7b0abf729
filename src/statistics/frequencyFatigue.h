// Fatigue damage from the spectral moments of a stress series (MPa) over a
// duration, on a T-N curve N = aD S^-m: the narrow-band estimate, which takes
// every mean up-crossing as one cycle of Rayleigh-distributed range, and
// Dirlik's, whose range density (an exponential and two Rayleigh terms
// fitted to simulated wide-band processes) follows from m0, m1, m2 and m4
// with one cycle per peak, and Tovo-Benasciutti's, a weighted mean of the
// narrow-band damage and its range-counting lower bound whose weight b
// follows from the bandwidth parameters alpha1 and alpha2.
#pragma once

#include "statistics/densityMoments.h"
#include "statistics/tnCurve.h"

namespace kelva {

class frequencyFatigue {
public:
    // The weights and scales of Dirlik's range density in Z = S / (2 sqrt(m0)):
    // p(Z) = D1/Q e^(-Z/Q) + D2 Z/R^2 e^(-Z^2/(2 R^2)) + D3 Z e^(-Z^2/2).
    struct dirlikParameters {
        double d1 = 0.0;
        double d2 = 0.0;
        double d3 = 0.0;
        double q = 0.0;
        double r = 0.0;
    };
    static dirlikParameters dirlik(const densityMoments& stress);

    // E[S^m] of the ranges: Rayleigh ranges of the narrow-band process, and Dirlik's.
    static double narrowBandRangeMoment(const densityMoments& stress, double m);
    static double dirlikRangeMoment(const densityMoments& stress, double m);

    // Miner damage over `duration` seconds: nu0 D E[S^m] / aD, and nu_p D E[S^m] / aD.
    static double narrowBandDamage(const densityMoments& stress, double duration, const tnCurve& curve);
    static double dirlikDamage(const densityMoments& stress, double duration, const tnCurve& curve);
    // b = (a1 - a2) (1.112 (1 + a1 a2 - (a1 + a2)) e^(2.11 a2) + (a1 - a2)) / (a2 - 1)^2; 1 when a2 = 1.
    static double tovoBenasciuttiWeight(const densityMoments& stress);
    // D_NB (b + (1 - b) a2^(m - 1)): D_NB itself for a narrow band (a2 = 1).
    static double tovoBenasciuttiDamage(const densityMoments& stress, double duration, const tnCurve& curve);
};

}  // namespace kelva
