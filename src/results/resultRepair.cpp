// The printer's repair of result files left by a run that crashed and was
// restarted: the file is rewritten without its superseded records.
//
// The repaired copy is written to tmp_<file> beside the original and replaces
// it with a single rename only once it is complete (at once, or when the open
// repair batch commits), so that at every moment a complete copy of the
// results exists under the original name. Any failure leaves the original
// untouched, removes the temporary copy and is reported.
//
// The file is first measured against its records: one holding exactly the
// kept records was repaired by an earlier cleaning that was interrupted before
// it got to time.dat, and is left as it is, so that cleaning again finishes
// the job instead of filtering a second time. A file that holds neither all
// its records nor exactly the kept ones is refused: nothing in it says which
// records it holds.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "input/printer.h"
#include "results/repairBatch.h"

namespace kelva {

namespace {

namespace fs = std::filesystem;

// What a result file holds, measured against the records it should hold.
struct fileShape {
    enum kind { original, repaired, refused } found = refused;
    std::string reason;           // why it is refused
    std::uint64_t tailBytes = 0;  // bytes of an incomplete record after the original records
};

// Measures the file at its path.
using measureFile = std::function<fileShape(const std::string& path)>;
// Writes the kept part of the original to the temporary copy; returns the
// reason of a failure, or an empty text when the copy is complete.
using copyKept = std::function<std::string(std::istream& original, std::ostream& copy)>;

bool reportFailure(const std::string& path, const std::string& reason) {
    std::cout << "FATAL ERROR: Could not repair " << path << ": " << reason << std::endl;
    return false;
}

std::string plural(std::uint64_t n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// A leftover copy beside an original that still holds every record is the
// unfinished copy of an interrupted cleaning, so it is removed. Anything else
// under that name (a folder, a link) is never touched.
std::string clearLeftover(const std::string& tmp) {
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(tmp, ec).type();
    if (type == fs::file_type::not_found) return "";
    if (type != fs::file_type::regular || !fs::remove(tmp, ec))
        return "the temporary file " + tmp + " already exists";
    std::cout << "WARNING: Removed " << tmp << ", the unfinished copy of an interrupted cleaning." << std::endl;
    return "";
}

// Closing flushes the copy; a write that failed at any point leaves the stream failed.
std::string finishCopy(std::ofstream& out, const std::string& tmp, std::string reason) {
    out.close();
    if (reason.empty() && out.fail()) reason = "could not write the temporary file " + tmp;
    return reason;
}

std::string replaceOriginal(const std::string& tmp, const std::string& path) {
    if (repairBatch* batch = repairBatch::current()) {
        batch->stage(tmp, path);
        return "";
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
        return std::string("could not replace it: ") + std::strerror(errno);
    return "";
}

bool repairFile(const std::string& fileName, const std::string& folder, const measureFile& measure,
                const copyKept& copy) {
    const std::string path = folder + "/" + fileName;
    const std::string tmp = folder + "/tmp_" + fileName;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return reportFailure(path, "no such file");
    const fileShape shape = measure(path);
    if (shape.found == fileShape::refused) return reportFailure(path, shape.reason);
    if (shape.found == fileShape::repaired) return true;
    std::string reason = clearLeftover(tmp);
    if (!reason.empty()) return reportFailure(path, reason);

    std::ifstream in(path, std::ios::binary);
    if (!in) return reportFailure(path, "could not open it for reading");
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return reportFailure(path, "could not create the temporary file " + tmp);

    reason = finishCopy(out, tmp, copy(in, out));
    in.close();
    if (reason.empty()) reason = replaceOriginal(tmp, path);
    if (!reason.empty()) {
        std::remove(tmp.c_str());
        return reportFailure(path, reason);
    }
    if (shape.tailBytes > 0)
        std::cout << "WARNING: " << path << " ends with " << plural(shape.tailBytes, "byte")
                  << " of an incomplete record after the records time.dat lists; the repaired file leaves them out."
                  << std::endl;
    return true;
}

// ---- text files: one record per line ----

struct lineCount {
    std::uint64_t lines = 0;
    std::uint64_t openTail = 0;  // bytes after the last line end
};

lineCount countLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    lineCount count;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const std::streamsize n = in.gcount();
        for (std::streamsize i = 0; i < n; ++i) {
            if (buffer[i] == '\n') {
                ++count.lines;
                count.openTail = 0;
            } else {
                ++count.openTail;
            }
        }
    }
    if (count.openTail > 0) ++count.lines;
    return count;
}

fileShape measureLines(const std::string& path, const std::vector<bool>& keep) {
    const std::uint64_t all = keep.size();
    const auto kept = static_cast<std::uint64_t>(std::count(keep.begin(), keep.end(), true));
    const lineCount count = countLines(path);
    if (count.lines == all) return {fileShape::original, "", 0};
    if (count.lines == kept) return {fileShape::repaired, "", 0};
    // A run that stopped while writing its last line.
    if (count.lines == all + 1 && count.openTail > 0) return {fileShape::original, "", count.openTail};
    return {fileShape::refused,
            "it holds " + plural(count.lines, "line") + ", which is neither its " + plural(all, "record") +
                " nor the " + plural(kept, "record") + " to keep",
            0};
}

std::string copyKeptLines(std::istream& in, std::ostream& out, const std::vector<bool>& keep) {
    std::string line;
    for (std::size_t i = 0; i < keep.size() && in.good(); ++i) {
        if (!std::getline(in, line)) break;
        if (keep[i]) out << line << "\n";
    }
    return in.bad() ? "could not read it" : "";
}

// ---- binary files: records of given sizes back to back ----

std::string checkRecordList(int n, const std::vector<bool>& keep, const std::vector<int>& sizes) {
    if (n < 0 || keep.size() < static_cast<std::size_t>(n) || sizes.size() < static_cast<std::size_t>(n))
        return "the record list does not cover its " + std::to_string(n) + " records";
    for (int i = 0; i < n; ++i)
        if (sizes[i] < 0) return "record " + std::to_string(i + 1) + " has a negative size";
    return "";
}

fileShape measureRecords(const std::string& path, int n, const std::vector<bool>& keep, const std::vector<int>& sizes) {
    const std::string listProblem = checkRecordList(n, keep, sizes);
    if (!listProblem.empty()) return {fileShape::refused, listProblem, 0};
    std::uint64_t all = 0;
    std::uint64_t kept = 0;
    std::uint64_t keptCount = 0;
    std::uint64_t largest = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint64_t bytes = sizeof(double) * static_cast<std::uint64_t>(sizes[i]);
        all += bytes;
        largest = std::max(largest, bytes);
        if (keep[i]) {
            kept += bytes;
            ++keptCount;
        }
    }
    std::error_code ec;
    const std::uint64_t length = fs::file_size(path, ec);
    if (ec) return {fileShape::refused, "could not read it", 0};
    if (length == all) return {fileShape::original, "", 0};
    if (length == kept) return {fileShape::repaired, "", 0};
    // A run that stopped while writing a record after the last one time.dat lists.
    if (length > all && length - all < largest) return {fileShape::original, "", length - all};
    return {fileShape::refused,
            "it holds " + plural(length, "byte") + ", which is neither its " +
                plural(static_cast<std::uint64_t>(n), "record") + " (" + std::to_string(all) + " bytes) nor the " +
                plural(keptCount, "record") + " to keep (" +
                std::to_string(kept) + " bytes)",
            0};
}

std::string copyKeptRecords(std::istream& in, std::ostream& out, int n, const std::vector<bool>& keep,
                            const std::vector<int>& sizes) {
    const int largest = n > 0 ? *std::max_element(sizes.begin(), sizes.begin() + n) : 0;
    std::vector<char> buffer(sizeof(double) * static_cast<std::size_t>(largest));
    for (int i = 0; i < n; ++i) {
        const auto bytes = static_cast<std::streamsize>(sizeof(double) * static_cast<std::size_t>(sizes[i]));
        if (keep[i]) {
            in.read(buffer.data(), bytes);
            out.write(buffer.data(), in.gcount());
        } else {
            in.seekg(bytes, std::ios::cur);
        }
        if (!in) return "could not read record " + std::to_string(i + 1);
    }
    return "";
}

}  // namespace

bool printer::makeCausal(const std::string& fileName, const std::string& folder, const std::vector<bool>& keep) {
    return repairFile(
        fileName, folder, [&](const std::string& path) { return measureLines(path, keep); },
        [&](std::istream& in, std::ostream& out) { return copyKeptLines(in, out, keep); });
}

bool printer::makeBinCausal(const std::string& fileName, const std::string& folder, int n,
                            const std::vector<bool>& keep, const std::vector<int>& sizes) {
    return repairFile(
        fileName, folder, [&](const std::string& path) { return measureRecords(path, n, keep, sizes); },
        [&](std::istream& in, std::ostream& out) { return copyKeptRecords(in, out, n, keep, sizes); });
}

}  // namespace kelva
