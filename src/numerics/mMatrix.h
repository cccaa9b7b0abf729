// A row-major matrix view on storage owned by someone else, with the row
// operations of Gaussian elimination. Used by the matrix inverse and by the
// connection maps of vertices; it never allocates or frees its storage.
#pragma once

#include <vector>

namespace kelva {

class mMatrix {
public:
    // View of rows x cols values starting at data.
    mMatrix(int rows, int cols, double* data);
    // View laid over storage from index offset on; ends the process when the
    // storage holds fewer than rows*cols values from there.
    mMatrix(int rows, int cols, std::vector<double>& storage, int offset = 0);

    // Swaps rows a and b in columns from..cols-1.
    virtual void swap_row(int a, int b, int from);
    // Row a = row a - f * row b, in columns from..cols-1.
    virtual void subtractScaledRow(int a, int b, const double& f, int from);
    // Row index in k..rows-1 of the first entry of largest magnitude in column
    // k, counting only magnitudes above 1e-12; -1 when there is none. max
    // receives that magnitude (1e-12 when there is none).
    virtual int pivotI(int k, double& max);
    virtual ~mMatrix() = default;
    // In-place transpose; the row and column counts are swapped.
    virtual void transpose();
    // Address of entry (i, j).
    virtual double* v(int i, int j);
    virtual double* operator()(int i, int j);

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    double* data() const { return m_data; }

    // Writes the matrix to standard output, one tab-separated row per line.
    static void print(const mMatrix& M);

    // Ends the process with the size report when storage, from index offset
    // on, cannot hold this view's rows x cols values.
    void checkSize(const std::vector<double>& storage, int offset) const;

private:
    int m_rows;
    int m_cols;
    double* m_data;
};

}  // namespace kelva
