// Arbitrary design files: the statements, their words and numbers, the line
// and column of every fault, the byte-order mark. Input: the content of the
// design file. A file that is read must hold only strengths and factors a
// check can divide and multiply by (finite, above 0), and a limit state for
// every group; any other must end the run with exit code 1.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "design/designFile.h"
#include "fuzzSupport.h"

namespace kelva::fuzz {
namespace {

std::string designPath() { return scratchFolder() + "/design/design.txt"; }

bool usable(double x) { return std::isfinite(x) && x > 0.0; }

void checkRead(const designFile& design) {
    require(usable(design.capacity()), "a capacity that is no finite number above 0 was read");
    for (const auto& f : {design.uls(), design.als()})
        if (f) require(usable(f->mean) && usable(f->dynamic), "a partial factor that is no finite number above 0 was read");
    if (design.fls()) require(usable(design.fls()->dff) && usable(design.fls()->years), "an unusable fls was read");
    for (const char* cable : {"a", "b", "cable1"})
        try {
            require(usable(design.strength(cable)), "an unusable strength was read for a line");
        } catch (const std::out_of_range&) {  // no line for this cable
        }
    for (const char* group : {"a", "g", "storm"}) {
        const std::string state = design.stateOf(group);
        require(state == "uls" || state == "als", "a group in a limit state other than uls or als");
    }
}

}  // namespace
}  // namespace kelva::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace kelva::fuzz;
    surviveFatalReports();
    freshFolder(scratchFolder() + "/design");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelva::fuzz;
    writeFile(designPath(), std::string(reinterpret_cast<const char*>(data), size));
    try {
        checkRead(kelva::designFile::read(designPath()));
    } catch (const processEnd& end) {
        require(end.code == 1, "reading a design file ended the run with exit code " + std::to_string(end.code));
    }
    return 0;
}
