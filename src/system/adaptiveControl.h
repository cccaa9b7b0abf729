// Mesh adaptivity controls stored with the case (refinement limits and
// tolerances). Read so that the case is accepted whole; post-processing
// never adapts a mesh.
#pragma once

namespace kelva {

class reader;

class adaptiveControl {
public:
    adaptiveControl() = default;
    void initialise(reader& r);

    int hMaxLevel() const { return m_hMaxLevel; }
    int pMaxLevel() const { return m_pMaxLevel; }
    int pMinLevel() const { return m_pMinLevel; }
    int hDifference() const { return m_hDifference; }
    int pDifference() const { return m_pDifference; }
    double hRefineTolSq() const { return m_hRefineTolSq; }
    double hMergeTol() const { return m_hMergeTol; }
    double pRefineTolSq() const { return m_pRefineTolSq; }
    double pMergeTol() const { return m_pMergeTol; }
    double minTension() const { return m_minTension; }
    int shocks() const { return m_shocks; }

private:
    // A refine tolerance under its own key, else the shared adaptivity.tol; squared.
    static double refineTolSq(reader& r, const char* key);
    // A merge tolerance under its own key, else the shared adaptivity.mergeTol.
    static double mergeTol(reader& r, const char* key);

    int m_hMaxLevel = 5;
    int m_pMaxLevel = 12;
    int m_pMinLevel = 1;
    int m_hDifference = 1;
    int m_pDifference = 1;
    double m_hRefineTolSq = 1e-8;
    double m_hMergeTol = 0.01;
    double m_pRefineTolSq = 1e-8;
    double m_pMergeTol = 0.01;
    double m_minTension = 1.0;
    int m_shocks = 1;
};

}  // namespace kelva
