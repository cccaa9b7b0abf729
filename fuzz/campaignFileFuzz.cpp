// Arbitrary campaign files: the line and column checks, the names that must
// fit the output names made of them, the decimal hours, the byte-order mark.
// Input: the content of the campaign file; its lines may name the results
// folder "f" beside it. A file that is read must hold only cases whose names
// and hours the merge can use; any other must end the run with exit code 1.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "campaign/campaignFile.h"
#include "fuzzSupport.h"

namespace kelva::fuzz {
namespace {

std::string campaignPath() { return scratchFolder() + "/campaign/camp.txt"; }

bool safeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.size() + campaignFile::temporaryExtra > campaignFile::nameLimit) return false;
    for (const char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

void checkRead(const campaignFile& file) {
    require(!file.cases().empty(), "a campaign without cases was read");
    std::set<std::string> names;
    int lastLine = 0;
    for (const campaignCase& c : file.cases()) {
        require(safeName(c.name) && safeName(c.group), "an unusable case or group name was read: " + c.name);
        require(names.insert(c.name).second, "a repeated case name was read: " + c.name);
        require(std::isfinite(c.hours) && c.hours >= 0.0 && c.hours <= campaignFile::hoursPerYear,
                "hours outside 0 to a year were read");
        require(c.line > lastLine, "cases out of line order");
        lastLine = c.line;
    }
}

}  // namespace
}  // namespace kelva::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace kelva::fuzz;
    surviveFatalReports();
    const std::string folder = freshFolder(scratchFolder() + "/campaign");
    std::filesystem::create_directories(folder + "/f");
    writeFile(folder + "/f/setup.txt", oneCableCase(false, ""));
    writeFile(folder + "/f/time.dat", "0\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelva::fuzz;
    writeFile(campaignPath(), std::string(reinterpret_cast<const char*>(data), size));
    try {
        checkRead(kelva::campaignFile::read(campaignPath()));
    } catch (const processEnd& end) {
        require(end.code == 1, "reading a campaign file ended the run with exit code " + std::to_string(end.code));
    }
    return 0;
}
