/*
 * Converts a cable's component-major nodal arrays into point-after-point x, y, z arrays. Positions
 * are scaled to physical units on a copy, so the cable's own state is not touched.
 */
#include "xdmf/cableFrame.h"

#include "cable/cable.h"

namespace kelva {

std::vector<double> cableFrame::xyz(int dim, int n, const double* p) {
    // Zero-filled, so components that a 1-D or 2-D case lacks stay 0. Example: dim 2, n 3 and p =
    // x0 x1 x2 z0 z1 z2 give point 1 = (x1, 0, z1).
    std::vector<double> out(3 * static_cast<std::size_t>(n), 0.0);
    for (int j = 0; j < n; ++j) {
        double* point = out.data() + 3 * static_cast<std::size_t>(j);
        point[0] = p[j];
        if (dim == 3) point[1] = p[n + j];
        if (dim >= 2) point[2] = p[(dim - 1) * n + j];  // the model's last component is the vertical
    }
    return out;
}

cableFrame cableFrame::of(cable& c) {
    cableFrame f;
    f.name = c.outputName();
    f.n = c.nQ();
    const int dim = c.dim();
    const std::size_t count = static_cast<std::size_t>(dim) * f.n;
    // Copied so the scaling leaves the cable's state unchanged. The buffer is then reused to
    // receive the velocities.
    std::vector<double> work(c.nodalState(), c.nodalState() + count);
    c.scaling().makeDimPosition(static_cast<int>(count), work.data());
    f.points = xyz(dim, f.n, work.data());
    f.tension = c.physicalTensions();
    f.strain.assign(c.strain(), c.strain() + f.n);
    c.physicalVelocity(work.data());
    f.velocity = xyz(dim, f.n, work.data());
    f.tangent = xyz(dim, f.n, c.unitTangent());
    return f;
}

}  // namespace kelva
