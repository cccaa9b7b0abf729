// A cable with bending stiffness gives the same output whether the run
// computed in scaled units or not: every number of every table and VTK file
// of -vtk, -print and -range agrees between nonDimensionalise 0 and 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cable/cableFixture.h"
#include "support/commandCase.h"
#include "numerics/numLib.h"

namespace kelva {
namespace {

namespace fs = std::filesystem;
using test::commandCase;
using test::resultsFolder;

constexpr double length = 100.0;
constexpr int elements = 10;
constexpr double clothoid = 2000.0;  // the tangent turns by s^2 / (2 a): curvature s / a, shear EI / a

// One cable bent along a clothoid in the x-z plane and stretched by 1 %,
// stored as a run with the given switch stores it: positions divided by the
// cable length when scaled, tangents the same either way, at rest.
resultsFolder bentCable(int nonDimensionalise) {
    resultsFolder f;
    f.cables[0].length = length;
    f.cables[0].mesh.resize(elements);
    f.extraKeys = "nonDimensionalise = " + std::to_string(nonDimensionalise) + "\ncableType1.materialModel.EI = 5e4\n";
    const numLib lib(12, 0, f.qPointsAdded);
    elementList mesh;
    for (int e = 0; e < elements; ++e) mesh.emplace_back(e, 4, 4 + f.qPointsAdded, length / elements);
    const double lengthScale = nonDimensionalise ? length : 1.0;
    const auto angle = [](double s) { return s * s / (2.0 * clothoid); };
    const std::vector<std::function<double(double)>> fields = {
        [=](double s) { return s / lengthScale; },
        [](double) { return 0.0; },
        [=](double s) { return angle(s) * s / 3.0 / lengthScale; },
        [=](double s) { return 1.01 * std::cos(angle(s)); },
        [](double) { return 0.0; },
        [=](double s) { return 1.01 * std::sin(angle(s)); },
    };
    std::vector<double> record;
    for (const auto& field : fields) {
        const std::vector<double> modes = test::modesOf(lib, mesh, field);
        record.insert(record.end(), modes.begin(), modes.end());
    }
    record.resize(record.size() * 2, 0.0);  // momentum and tangent rate
    f.modal = [record](int, int, double) { return record; };
    return f;
}

// Words of a file; numbers compared with a tolerance, other words exactly.
std::vector<std::string> wordsOf(const std::string& path) {
    std::istringstream in(test::readText(path));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool numberIn(const std::string& word, double& x) {
    std::istringstream in(word);
    return in >> x && in.peek() == std::char_traits<char>::eof();
}

// Six significant digits are written, so two runs whose doubles differ in the
// last bits may print neighbours; anything beyond that is a real difference.
void expectSameNumbers(const std::string& a, const std::string& b, const std::string& name) {
    const std::vector<std::string> wa = wordsOf(a), wb = wordsOf(b);
    ASSERT_EQ(wa.size(), wb.size()) << name;
    double largest = 0.0;
    for (const std::string& w : wa) {
        double x = 0.0;
        if (numberIn(w, x) && std::isfinite(x)) largest = std::max(largest, std::abs(x));
    }
    int differences = 0;
    for (std::size_t i = 0; i < wa.size() && differences < 5; ++i) {
        double x = 0.0, y = 0.0;
        if (numberIn(wa[i], x) && numberIn(wb[i], y)) {
            const double tolerance = 2e-6 * std::max(std::abs(x), std::abs(y)) + 1e-9 * largest;
            if (std::abs(x - y) > tolerance) {
                ADD_FAILURE() << name << " word " << i << ": " << wa[i] << " unscaled, " << wb[i] << " scaled";
                ++differences;
            }
        } else if (wa[i] != wb[i]) {
            ADD_FAILURE() << name << " word " << i << ": " << wa[i] << " unscaled, " << wb[i] << " scaled";
            ++differences;
        }
    }
}

TEST(bendingScale, everyTableAndVtkValueIsTheSameScaledOrNot) {
    const commandCase unscaled(bentCable(0)), scaled(bentCable(1));
    for (const commandCase* c : {&unscaled, &scaled}) {
        const test::runResult run = c->run({"-vtk", "-print", "-range"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    int compared = 0;
    for (const std::string folder : {"VTK", "processed"}) {
        for (const fs::directory_entry& e : fs::directory_iterator(unscaled.file(folder))) {
            const std::string name = folder + "/" + e.path().filename().string();
            if (e.path().extension() == ".svg") continue;  // the picture of the same numbers
            // The run's record and report say when and where it ran.
            if (e.path().extension() == ".json" || e.path().extension() == ".html") continue;
            ASSERT_TRUE(fs::exists(scaled.file(name))) << name;
            expectSameNumbers(e.path().string(), scaled.file(name), name);
            ++compared;
        }
    }
    EXPECT_GE(compared, 12);  // three VTK files and their tables, eight tables, the range tables
    // The comparison covers bending: the shear of the clothoid shows in the
    // tension table as a part normal to the tangent of EI / a / (1 + strain)^3.
    const std::vector<double> s = test::numbersOf(test::readLines(unscaled.file("processed/cable1_sPlot.dat")).at(0));
    const std::vector<double> T = test::numbersOf(test::readLines(unscaled.file("processed/cable1_tension.dat")).at(0));
    const std::size_t n = s.size() - 1;
    ASSERT_EQ(T.size(), 1 + 3 * n);
    const std::size_t i = n / 2;
    const double angle = s[1 + i] * s[1 + i] / (2.0 * clothoid);
    const double normal = -T[1 + i] * std::sin(angle) + T[1 + 2 * n + i] * std::cos(angle);
    EXPECT_NEAR(std::abs(normal), 5e4 / clothoid / (1.01 * 1.01 * 1.01), 0.5) << "at s = " << s[1 + i];
}

}  // namespace
}  // namespace kelva
