// State of an object that is advanced in stages: one flat array of state
// values and one of time derivatives per stage, a saved copy, and a pointer to
// each stage. This program never changes the stage counters, so all reads and
// writes go to stage 0.
#pragma once

#include <vector>

namespace kelva {

class kelvaObject {
public:
    static int m_Nstages;
    static int m_k;
    static int m_kDot;

    kelvaObject();
    explicit kelvaObject(int n);
    // Copies re-point the stage pointers at their own storage.
    kelvaObject(const kelvaObject& other);
    kelvaObject& operator=(const kelvaObject& other);
    virtual ~kelvaObject() = default;

    virtual void saveState();
    virtual void loadState();

    // Sizes both storages for n values per stage, all zero.
    void init(int n);
    // Changes the number of values per stage without resizing the storage.
    void update(int n);
    // Makes room for n values per stage (storage never shrinks), then update(n).
    void reserve(int n);

    int size() const { return m_n; }
    // Values per stage the storage holds.
    int capacity() const;

    double* x(int stage) { return m_x[stage]; }
    const double* x(int stage) const { return m_x[stage]; }
    double* dxdt(int stage) { return m_dxdt[stage]; }
    // The current stage m_k.
    double* state() { return m_x[m_k]; }
    const double* state() const { return m_x[m_k]; }

    double timeScale() const { return m_timeScale; }
    void setTimeScale(double timeScale) { m_timeScale = timeScale; }
    const std::vector<double>& savedState() const { return m_saved; }

private:
    void repoint();

    int m_n = 0;
    std::vector<double> m_storage;
    std::vector<double> m_dotStorage;
    std::vector<double*> m_x;
    std::vector<double*> m_dxdt;
    double m_timeScale = 1.0;
    std::vector<double> m_saved;
};

}  // namespace kelva
