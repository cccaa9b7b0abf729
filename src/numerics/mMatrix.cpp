/*
 * Implements the matrix view. Entries are addressed through v as data + i*cols + j. The row
 * operations act only from a start column on, so elimination can skip columns it has already
 * cleared. Pivot search and transposition work in place on the shared storage. The vector
 * constructor validates the size through checkSize before it takes any address.
 */
#include "numerics/mMatrix.h"

#include <cmath>
#include <iostream>
#include <utility>

#include "input/printer.h"

namespace kelva {

mMatrix::mMatrix(int rows, int cols, double* data) : m_rows(rows), m_cols(cols), m_data(data) {}

// m_data stays null until checkSize has passed; a short vector ends the process first.
mMatrix::mMatrix(int rows, int cols, std::vector<double>& storage, int offset)
    : m_rows(rows), m_cols(cols), m_data(nullptr) {
    checkSize(storage, offset);
    m_data = storage.data() + offset;
}

void mMatrix::swap_row(int a, int b, int from) {
    for (int j = from; j < m_cols; ++j) std::swap(*v(a, j), *v(b, j));
}

void mMatrix::subtractScaledRow(int a, int b, const double& f, int from) {
    for (int j = from; j < m_cols; ++j) *v(a, j) -= f * *v(b, j);
}

// Seeding max with 1e-12 and comparing strictly means magnitudes at or below it never qualify, and
// among equal magnitudes the first row wins.
int mMatrix::pivotI(int k, double& max) {
    max = 1e-12;
    int result = -1;
    for (int i = k; i < m_rows; ++i) {
        const double magnitude = std::abs(*v(i, k));
        if (magnitude > max) {
            max = magnitude;
            result = i;
        }
    }
    return result;
}

void mMatrix::transpose() {
    if (m_rows == m_cols) {
        for (int i = 0; i < m_rows; ++i)
            for (int j = i + 1; j < m_cols; ++j) std::swap(*v(i, j), *v(j, i));
        return;
    }
    // A rectangular view is transposed along the cycles of the index
    // permutation, so that no value is overwritten before it is moved.
    const long total = static_cast<long>(m_rows) * m_cols;
    // Index p = i*cols + j moves to j*rows + i. For a 2 x 3 view (total 6), start 1 walks the
    // cycle 1 → 2 → 4 → 3 → 1. Indices 0 and total-1 never move, so they are skipped. The while
    // loop follows a cycle until it comes back to start or falls below it.
    for (long start = 1; start + 1 < total; ++start) {
        long next = (start % m_cols) * m_rows + start / m_cols;
        while (next > start) next = (next % m_cols) * m_rows + next / m_cols;
        if (next < start) continue;  // this cycle was moved from a smaller start
        double carried = m_data[start];
        long position = start;
        do {
            position = (position % m_cols) * m_rows + position / m_cols;
            std::swap(carried, m_data[position]);
        } while (position != start);
    }
    std::swap(m_rows, m_cols);
}

// The product is formed in long so large views do not overflow int; no bounds are checked.
double* mMatrix::v(int i, int j) { return m_data + static_cast<long>(i) * m_cols + j; }

double* mMatrix::operator()(int i, int j) { return v(i, j); }

void mMatrix::print(const mMatrix& M) {
    std::cout << " Printing " << M.m_rows << " by " << M.m_cols << " matrix \n-----\n";
    for (int i = 0; i < M.m_rows; ++i) {
        for (int j = 0; j < M.m_cols; ++j) std::cout << '\t' << M.m_data[static_cast<long>(i) * M.m_cols + j];
        std::cout << "\n";
    }
    std::cout << std::endl;
}

// An offset past the end makes available negative, so that case fails too. With 10 values, offset
// 4 and a 2 x 3 view, 6 ≥ 6 passes.
void mMatrix::checkSize(const std::vector<double>& storage, int offset) const {
    const long available = static_cast<long>(storage.size()) - offset;
    if (available >= static_cast<long>(m_rows) * m_cols) return;
    printer::fatalMessage("FATAL ERROR: Wrong size of double vector X.\n cannot assign matrix of size : " +
                          std::to_string(m_rows) + " x " + std::to_string(m_cols) + " to vector of size " +
                          std::to_string(available));
}

}  // namespace kelva
