// A T-N curve N(S) = aD * S^-m: the number of cycles of nominal stress range
// S (MPa) that a mooring component endures. Either one of the named curves of
// mooring chain and wire rope, a pair (aD,m) given by the user, or a curve
// whose aD depends on the mean tension of each cycle, meanload(aD,m,b,MBS):
// aD(T) = aD * 10^(b * (100 T / MBS - 20)), aD being that of cycles about a
// mean of 20 % of the MBS (N), at which chain is tested.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelva {

class tnCurve {
public:
    // How aD changes with a cycle's mean tension: b per % of the MBS (N) away
    // from 20 %; an MBS of 0 means it does not.
    struct meanLoadTerm {
        double b = 0.0;
        double mbs = 0.0;
        bool present() const { return mbs > 0.0; }
        // aD(mean) / aD: 10^(b (100 mean / MBS - 20)), exactly 1 when not present.
        double factor(double meanTension) const;
    };

    tnCurve(std::string name, double aD, double m, double b = 0.0, double mbs = 0.0);

    // A curve name, a pair such as (6e10,3) or meanload(6e10,3,-0.0519,7.4e6);
    // nothing when the text is none of these with positive finite numbers
    // (b finite, of either sign).
    static std::optional<tnCurve> parse(const std::string& text);
    // The named curves, in the order they are listed for the user.
    static const std::vector<tnCurve>& named();
    // The curve used when none is given.
    static const tnCurve& standard();

    const std::string& name() const { return m_name; }  // "(aD,m)" for a given pair
    double aD() const { return m_aD; }
    double m() const { return m_m; }
    const meanLoadTerm& meanLoad() const { return m_meanLoad; }
    // "chain-studless (aD 6e+10, m 3)", as the table headers say it.
    std::string describe() const;

private:
    std::string m_name;
    double m_aD;
    double m_m;
    meanLoadTerm m_meanLoad;
};

}  // namespace kelva
