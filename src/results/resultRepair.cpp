// The printer's repair of result files left by a run that crashed and was
// restarted: the file is rewritten without its superseded records.
//
// The repaired copy is written to tmp_<file> beside the original and replaces
// it with a single rename only once it is complete, so that at every moment a
// complete copy of the results exists under the original name. Any failure
// leaves the original untouched, removes the temporary copy and is reported.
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

namespace kelva {

namespace {

namespace fs = std::filesystem;

// Writes the kept part of the original to the temporary copy; returns the
// reason of a failure, or an empty text when the copy is complete.
using copyKept = std::function<std::string(std::istream& original, std::ostream& copy)>;

bool reportFailure(const std::string& path, const std::string& reason) {
    std::cout << "FATAL ERROR: Could not repair " << path << ": " << reason << std::endl;
    return false;
}

// A leftover tmp_<file> may be the only complete copy of an earlier repair,
// so it is never overwritten.
std::string checkPaths(const std::string& path, const std::string& tmp) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return "no such file";
    if (fs::symlink_status(tmp, ec).type() != fs::file_type::not_found)
        return "the temporary file " + tmp + " already exists";
    return "";
}

// Closing flushes the copy; a write that failed at any point leaves the stream failed.
std::string finishCopy(std::ofstream& out, const std::string& tmp, std::string reason) {
    out.close();
    if (reason.empty() && out.fail()) reason = "could not write the temporary file " + tmp;
    return reason;
}

bool repairFile(const std::string& fileName, const std::string& folder, const copyKept& copy) {
    const std::string path = folder + "/" + fileName;
    const std::string tmp = folder + "/tmp_" + fileName;
    std::string reason = checkPaths(path, tmp);
    if (!reason.empty()) return reportFailure(path, reason);

    std::ifstream in(path, std::ios::binary);
    if (!in) return reportFailure(path, "could not open it for reading");
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return reportFailure(path, "could not create the temporary file " + tmp);

    reason = finishCopy(out, tmp, copy(in, out));
    in.close();
    if (reason.empty() && std::rename(tmp.c_str(), path.c_str()) != 0)
        reason = std::string("could not replace it: ") + std::strerror(errno);
    if (reason.empty()) return true;
    std::remove(tmp.c_str());
    return reportFailure(path, reason);
}

std::string copyKeptLines(std::istream& in, std::ostream& out, const std::vector<bool>& keep) {
    std::string line;
    for (std::size_t i = 0; i < keep.size() && in.good(); ++i) {
        if (!std::getline(in, line)) break;
        if (keep[i]) out << line << "\n";
    }
    return in.bad() ? "could not read it" : "";
}

std::string checkRecordList(int n, const std::vector<bool>& keep, const std::vector<int>& sizes) {
    if (n < 0 || keep.size() < static_cast<std::size_t>(n) || sizes.size() < static_cast<std::size_t>(n))
        return "the record list does not cover its " + std::to_string(n) + " records";
    for (int i = 0; i < n; ++i)
        if (sizes[i] < 0) return "record " + std::to_string(i + 1) + " has a negative size";
    return "";
}

// Refuses a file too short for its records rather than write a partial record.
std::string checkFileLength(std::istream& in, std::uint64_t needed, int n) {
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    if (length < 0) return "could not read it";
    if (static_cast<std::uint64_t>(length) < needed)
        return "it holds " + std::to_string(length) + " bytes but its " + std::to_string(n) + " records need " +
               std::to_string(needed);
    return "";
}

std::string copyKeptRecords(std::istream& in, std::ostream& out, int n, const std::vector<bool>& keep,
                            const std::vector<int>& sizes) {
    std::string reason = checkRecordList(n, keep, sizes);
    if (!reason.empty()) return reason;
    std::uint64_t needed = 0;
    int largest = 0;
    for (int i = 0; i < n; ++i) {
        needed += sizeof(double) * static_cast<std::uint64_t>(sizes[i]);
        largest = std::max(largest, sizes[i]);
    }
    reason = checkFileLength(in, needed, n);
    if (!reason.empty()) return reason;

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
    return repairFile(fileName, folder,
                      [&](std::istream& in, std::ostream& out) { return copyKeptLines(in, out, keep); });
}

bool printer::makeBinCausal(const std::string& fileName, const std::string& folder, int n,
                            const std::vector<bool>& keep, const std::vector<int>& sizes) {
    return repairFile(fileName, folder,
                      [&](std::istream& in, std::ostream& out) { return copyKeptRecords(in, out, n, keep, sizes); });
}

}  // namespace kelva
