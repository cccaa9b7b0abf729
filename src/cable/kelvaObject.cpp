/*
 * Keeps staged values in two flat vectors, each holding m_Nstages blocks of m_n values, with m_x
 * and m_dxdt pointing at the start of each block. Every operation that changes the vectors or m_n
 * ends in repoint, because a resize can move the data and a new m_n moves each block's start.
 */
#include "cable/kelvaObject.h"

#include <algorithm>

namespace kelva {

int kelvaObject::m_Nstages = 1;
int kelvaObject::m_k = 0;
int kelvaObject::m_kDot = 0;

kelvaObject::kelvaObject() { repoint(); }

kelvaObject::kelvaObject(int n) { init(n); }

// Copying only the vectors would leave the copied pointers aimed at the other object's storage.
kelvaObject::kelvaObject(const kelvaObject& other)
    : m_n(other.m_n),
      m_storage(other.m_storage),
      m_dotStorage(other.m_dotStorage),
      m_timeScale(other.m_timeScale),
      m_saved(other.m_saved) {
    repoint();
}

kelvaObject& kelvaObject::operator=(const kelvaObject& other) {
    if (this == &other) return *this;
    m_n = other.m_n;
    m_storage = other.m_storage;
    m_dotStorage = other.m_dotStorage;
    m_timeScale = other.m_timeScale;
    m_saved = other.m_saved;
    repoint();
    return *this;
}

void kelvaObject::init(int n) {
    m_n = n;
    m_storage.assign(static_cast<size_t>(m_Nstages) * n, 0.0);
    m_dotStorage.assign(static_cast<size_t>(m_Nstages) * n, 0.0);
    repoint();
}

void kelvaObject::update(int n) {
    m_n = n;
    repoint();
}

void kelvaObject::reserve(int n) {
    // Storage only grows. A smaller n just shortens the block stride: with 2 stages, capacity 10
    // and n = 6, stage 1 starts at offset 6.
    if (n > capacity()) {
        m_storage.resize(static_cast<size_t>(m_Nstages) * n, 0.0);
        m_dotStorage.resize(static_cast<size_t>(m_Nstages) * n, 0.0);
    }
    update(n);
}

int kelvaObject::capacity() const {
    // Capacity is the per-stage share of the flat storage; a stage count of zero or less reports
    // 0.
    return m_Nstages > 0 ? static_cast<int>(m_storage.size() / m_Nstages) : 0;
}

void kelvaObject::repoint() {
    m_x.resize(m_Nstages);
    m_dxdt.resize(m_Nstages);
    for (int k = 0; k < m_Nstages; ++k) {
        m_x[k] = m_storage.data() + static_cast<size_t>(k) * m_n;
        m_dxdt[k] = m_dotStorage.data() + static_cast<size_t>(k) * m_n;
    }
}

// Only the current stage m_k is saved; any other stage and the derivatives are not.
void kelvaObject::saveState() { m_saved.assign(m_x[m_k], m_x[m_k] + m_n); }

void kelvaObject::loadState() {
    // update never resizes, so the saved count must not exceed capacity() before its values are
    // copied back.
    update(static_cast<int>(m_saved.size()));
    std::copy(m_saved.begin(), m_saved.end(), m_x[m_k]);
}

}  // namespace kelva
