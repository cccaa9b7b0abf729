// Arbitrary files for the repair functions, with arbitrary keep lists and
// record sizes. A file that holds all its records (and at most an incomplete
// one after them), or only its first ones, is repaired to exactly the kept
// lines or records it holds; an empty file is left as it is; any other is
// refused and left byte-identical. No temporary copy of the repair's own is
// left; a leftover one is removed unless the file is refused.
//
// Input: a control line "<t|b> <keep as 0/1 digits> <n> <sizes...> [tmp]
// [missing]", the separator "#--\n", then the file. "t" repairs a line file
// (n and the sizes are not used), "b" a binary record file; "tmp" leaves a
// temporary copy of an earlier repair beside the file, "missing" removes the
// file before the repair.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzzSupport.h"
#include "input/printer.h"

namespace kelva::fuzz {
namespace {

struct request {
    bool binary = false;
    std::vector<bool> keep;
    int n = 0;
    std::vector<int> sizes;
    bool leftoverTmp = false;
    bool missing = false;
};

request readRequest(const std::string& line) {
    request q;
    std::istringstream in(line);
    std::string word;
    in >> word;
    q.binary = word == "b";
    in >> word;
    for (char c : word) q.keep.push_back(c == '1');
    if (q.binary) {
        in >> q.n;
        int size = 0;
        while (in >> size) q.sizes.push_back(size);
        in.clear();
    }
    while (in >> word) {
        q.leftoverTmp = q.leftoverTmp || word == "tmp";
        q.missing = q.missing || word == "missing";
    }
    return q;
}

// What a repair must do with a file.
enum class outcome { refused, leftAsItIs, repaired };

// The outcome for an existing file, and the kept part when it is repaired.
outcome expectedOutcome(const std::string& file, const request& q, std::string& out) {
    if (!q.binary) {
        const std::uint64_t ends = static_cast<std::uint64_t>(std::count(file.begin(), file.end(), '\n'));
        const bool openTail = !file.empty() && file.back() != '\n';
        const std::uint64_t lines = ends + (openTail ? 1 : 0);
        out = keptLines(file, q.keep);
        if (lines == 0) return outcome::leftAsItIs;
        if (lines == q.keep.size() || (lines == q.keep.size() + 1 && openTail)) return outcome::repaired;
        return lines < q.keep.size() && !openTail ? outcome::repaired : outcome::refused;
    }
    if (q.n < 0 || q.keep.size() < static_cast<std::size_t>(q.n) || q.sizes.size() < static_cast<std::size_t>(q.n))
        return outcome::refused;
    std::uint64_t all = 0;
    std::uint64_t largest = 0;
    bool boundary = file.empty();
    for (int i = 0; i < q.n; ++i) {
        if (q.sizes[i] < 0) return outcome::refused;
        const std::uint64_t bytes = 8 * static_cast<std::uint64_t>(q.sizes[i]);
        if (q.keep[i] && all + bytes <= file.size()) out += file.substr(all, bytes);
        all += bytes;
        largest = std::max(largest, bytes);
        if (all <= file.size()) boundary = all == file.size();
    }
    if (file.empty()) return outcome::leftAsItIs;
    if (file.size() >= all && file.size() - all < std::max<std::uint64_t>(largest, 1)) return outcome::repaired;
    return file.size() < all && boundary ? outcome::repaired : outcome::refused;
}

}  // namespace
}  // namespace kelva::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelva::fuzz;
    const std::vector<std::string> parts = inputSections(data, size, 2);
    const request q = readRequest(parts[0]);
    const std::string& original = parts[1];
    const std::string folder = freshFolder(scratchFolder() + "/results");
    const std::string name = q.binary ? "cable1.dat" : "time.dat";
    const std::string path = folder + "/" + name;
    const std::string tmp = folder + "/tmp_" + name;
    const std::string leftover = "an earlier repair's copy\n";
    if (!q.missing) writeFile(path, original);
    if (q.leftoverTmp) writeFile(tmp, leftover);

    const bool repaired = q.binary ? kelva::printer::makeBinCausal(name, folder, q.n, q.keep, q.sizes)
                                   : kelva::printer::makeCausal(name, folder, q.keep);

    std::string expected;
    const outcome o = q.missing ? outcome::refused : expectedOutcome(original, q, expected);
    require(repaired == (o != outcome::refused), repaired ? "a repair succeeded that should have been refused"
                                                          : "a repair failed that could have been done");
    if (o == outcome::repaired)
        require(readFile(path) == expected, "the repaired file does not hold exactly the kept part");
    else if (q.missing)
        require(!fileExists(path), "a failed repair created the file");
    else
        require(readFile(path) == original, "a file that was not to be repaired changed");
    const bool leftoverStays = q.leftoverTmp && o == outcome::refused;
    require(leftoverStays ? readFile(tmp) == leftover : !fileExists(tmp),
            "the repair left, removed or changed a temporary copy it should not have");
    return 0;
}
