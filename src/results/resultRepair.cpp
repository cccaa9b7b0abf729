// The printer's repair of result files left by a run that crashed and was
// restarted: the file is rewritten without its superseded records.
//
// The repaired copy is written to tmp_<file> beside the original and replaces
// it with a single rename only once it is complete (at once, or when the open
// repair batch commits), so that at every moment a complete copy of the
// results exists under the original name. Any failure leaves the original
// untouched, removes the temporary copy and is reported.
//
// The file is first measured against its records. A file that holds its
// records from the first on, all of them or only the first ones (a run that
// stopped before it wrote the last), is repaired with the records it holds;
// an empty file stays empty. A file that is not a whole number of records
// from its start, or holds more records than time.dat lists, is refused:
// nothing in it says which records it holds. A file is never taken as
// repaired because of its size: only the journal of an interrupted cleaning
// says which files it replaced (cleaningJournal).
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <vector>

#include "input/printer.h"
#include "results/checksum.h"
#include "results/recordLayout.h"
#include "results/repairBatch.h"

namespace kelva {

namespace {

namespace fs = std::filesystem;

// What a result file holds, measured against the records it should hold.
struct fileShape {
    enum kind { whole, lagging, empty, refused } found = refused;
    std::string reason;           // why it is refused
    std::uint64_t tailBytes = 0;  // bytes of an incomplete record after the listed records
    std::uint64_t held = 0;       // records held: all for whole, the first ones for lagging
    std::uint64_t listed = 0;     // records time.dat lists
};

// Large enough that system calls cost nothing, small enough that a gathered
// write is still in the processor's cache when the kernel copies it: with a
// megabyte the kernel spent twice as long copying (measured on a 1.2 GB folder).
constexpr std::size_t copyBufferBytes = 1 << 17;

// Buffers kept from file to file: a fresh megabyte for every file costs more
// in page faults and zeroing than the copying it saves.
std::vector<char>& reusedBuffer(int which) {
    thread_local std::vector<char> buffers[2];
    std::vector<char>& b = buffers[which];
    if (b.capacity() < copyBufferBytes) b.reserve(copyBufferBytes);
    return b;
}

// The repaired copy as it is written, with its checksum for the journal.
// Records are gathered into large writes: the file stream passes every write
// of a kilobyte or more straight to the system.
class copySink {
public:
    explicit copySink(std::ostream& out) : m_out(out), m_pending(reusedBuffer(1)) { m_pending.clear(); }
    void write(const char* bytes, std::size_t n) {
        if (m_pending.size() + n > copyBufferBytes) flush();
        m_pending.insert(m_pending.end(), bytes, bytes + n);
        m_sum.add(bytes, n);
    }
    void flush() {
        m_out.write(m_pending.data(), static_cast<std::streamsize>(m_pending.size()));
        m_pending.clear();
    }
    const checksum& sum() const { return m_sum; }

private:
    std::ostream& m_out;
    std::vector<char>& m_pending;
    checksum m_sum;
};

// Measures the file at its path.
using measureFile = std::function<fileShape(const std::string& path)>;
// Writes the kept part of the first `held` records of the original to the
// copy; returns the reason of a failure, or an empty text when it is complete.
using copyKept = std::function<std::string(std::istream& original, copySink& copy, std::uint64_t held)>;

bool reportFailure(const std::string& path, const std::string& reason) {
    std::cout << "FATAL ERROR: Could not repair " << path << ": " << reason << std::endl;
    return false;
}

std::string plural(std::uint64_t n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Without a journal no copy ever replaced its original, so a leftover copy is
// the unfinished copy of an interrupted cleaning and is removed. Anything else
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

// The copy takes the permission bits of its original before it replaces it.
std::string keepMode(const std::string& tmp, const std::string& path) {
    struct stat original{};
    if (::stat(path.c_str(), &original) != 0 || ::chmod(tmp.c_str(), original.st_mode & 07777) != 0)
        return std::string("could not give the temporary file its permissions: ") + std::strerror(errno);
    return "";
}

std::string replaceOriginal(const std::string& tmp, const std::string& path, const checksum& sum) {
    std::error_code ec;
    const std::uint64_t originalSize = fs::file_size(path, ec);
    if (repairBatch* batch = repairBatch::current()) {
        batch->stage({tmp, path, ec ? 0 : originalSize, sum.size(), sum.value()});
        return "";
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
        return std::string("could not replace it: ") + std::strerror(errno);
    return "";
}

void reportShape(const std::string& path, const fileShape& shape) {
    if (shape.tailBytes > 0)
        std::cout << "WARNING: " << path << " ends with " << plural(shape.tailBytes, "byte")
                  << " of an incomplete record after the records time.dat lists; the repaired file leaves them out."
                  << std::endl;
    if (shape.found == fileShape::lagging)
        std::cout << "WARNING: " << path << " lacks its last " << plural(shape.listed - shape.held, "record")
                  << ": it holds " << shape.held << " of the " << shape.listed
                  << " records time.dat lists, as a run that stopped before writing them leaves it; the repaired "
                     "file keeps those of them to keep."
                  << std::endl;
}

bool repairFile(const std::string& fileName, const std::string& folder, const measureFile& measure,
                const copyKept& copy) {
    const std::string path = folder + "/" + fileName;
    const std::string tmp = folder + "/tmp_" + fileName;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return reportFailure(path, "no such file");
    const fileShape shape = measure(path);
    if (shape.found == fileShape::refused) return reportFailure(path, shape.reason);
    std::string reason = clearLeftover(tmp);
    if (!reason.empty()) return reportFailure(path, reason);
    // Nothing to leave out of a file without records.
    if (shape.found == fileShape::empty) return true;

    // A large buffer: through the default one, every line costs a system call.
    std::vector<char>& inBuffer = reusedBuffer(0);
    inBuffer.resize(copyBufferBytes);
    std::ifstream in;
    in.rdbuf()->pubsetbuf(inBuffer.data(), static_cast<std::streamsize>(inBuffer.size()));
    in.open(path, std::ios::binary);
    if (!in) return reportFailure(path, "could not open it for reading");
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return reportFailure(path, "could not create the temporary file " + tmp);

    copySink sink(out);
    const std::string copied = copy(in, sink, shape.held);
    sink.flush();
    reason = finishCopy(out, tmp, copied);
    in.close();
    if (reason.empty()) reason = keepMode(tmp, path);
    if (reason.empty()) reason = replaceOriginal(tmp, path, sink.sum());
    if (!reason.empty()) {
        std::remove(tmp.c_str());
        return reportFailure(path, reason);
    }
    reportShape(path, shape);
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
        const char* at = buffer;
        const char* const end = buffer + in.gcount();
        // Lines are long: finding each line end with memchr beats looking at every byte.
        while (const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
            ++count.lines;
            count.openTail = 0;
            at = static_cast<const char*>(found) + 1;
        }
        count.openTail += static_cast<std::uint64_t>(end - at);
    }
    if (count.openTail > 0) ++count.lines;
    return count;
}

fileShape measureLines(const std::string& path, const std::vector<bool>& keep) {
    const std::uint64_t all = keep.size();
    const lineCount count = countLines(path);
    fileShape shape;
    shape.listed = all;
    shape.held = std::min(count.lines, all);
    if (count.lines == 0) {
        shape.found = fileShape::empty;
    } else if (count.lines == all) {
        shape.found = fileShape::whole;
    } else if (count.lines == all + 1 && count.openTail > 0) {
        // A run that stopped while writing its last line.
        shape.found = fileShape::whole;
        shape.tailBytes = count.openTail;
    } else if (count.lines < all && count.openTail == 0) {
        shape.found = fileShape::lagging;
    } else if (count.lines < all) {
        shape.reason = "it holds " + plural(count.lines, "line") + ", the last one cut before its line end, short of its " +
                       plural(all, "record");
    } else {
        shape.reason = "it holds " + plural(count.lines, "line") + ", more than the " + plural(all, "record") +
                       " time.dat lists";
    }
    return shape;
}

std::string copyKeptLines(std::istream& in, copySink& out, const std::vector<bool>& keep, std::uint64_t held) {
    std::string line;
    for (std::size_t i = 0; i < keep.size() && i < held && in.good(); ++i) {
        if (!std::getline(in, line)) break;
        if (!keep[i]) continue;
        line += '\n';
        out.write(line.data(), line.size());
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
    fileShape shape;
    shape.reason = checkRecordList(n, keep, sizes);
    if (!shape.reason.empty()) return shape;
    std::error_code ec;
    const std::uint64_t length = fs::file_size(path, ec);
    if (ec) {
        shape.reason = "could not read it";
        return shape;
    }
    shape.listed = static_cast<std::uint64_t>(n);
    std::uint64_t all = 0;
    std::uint64_t largest = 0;
    bool boundary = length == 0;  // the file ends where a record ends
    for (int i = 0; i < n; ++i) {
        const auto bytes = static_cast<std::uint64_t>(recordLayout::bytesPerValue * sizes[i]);
        all += bytes;
        largest = std::max(largest, bytes);
        if (all <= length) {
            shape.held = static_cast<std::uint64_t>(i) + 1;
            boundary = all == length;
        }
    }
    if (length == 0) {
        shape.found = fileShape::empty;
    } else if (length >= all && length - all < std::max<std::uint64_t>(largest, 1)) {
        // Bytes beyond the listed records: a run that stopped while writing a record.
        shape.found = fileShape::whole;
        shape.tailBytes = length - all;
    } else if (length > all) {
        shape.reason = "it holds " + plural(length, "byte") + ", more than its " + plural(shape.listed, "record") +
                       " (" + std::to_string(all) + " bytes) and an incomplete one after them";
    } else if (boundary) {
        shape.found = fileShape::lagging;
    } else {
        shape.reason = "it holds " + plural(length, "byte") + ", which is not a whole number of its records from its "
                       "start (its " + plural(shape.listed, "record") + " take " + std::to_string(all) + " bytes)";
    }
    return shape;
}

std::string copyKeptRecords(std::istream& in, copySink& out, int n, const std::vector<bool>& keep,
                            const std::vector<int>& sizes, std::uint64_t held) {
    const int count = static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(n), held));
    const int largest = count > 0 ? *std::max_element(sizes.begin(), sizes.begin() + count) : 0;
    std::vector<char> buffer(static_cast<std::size_t>(recordLayout::bytesPerValue * largest));
    for (int i = 0; i < count; ++i) {
        const auto bytes = static_cast<std::streamsize>(recordLayout::bytesPerValue * sizes[i]);
        if (keep[i]) {
            in.read(buffer.data(), bytes);
            out.write(buffer.data(), static_cast<std::size_t>(in.gcount()));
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
        [&](std::istream& in, copySink& out, std::uint64_t held) { return copyKeptLines(in, out, keep, held); });
}

bool printer::makeBinCausal(const std::string& fileName, const std::string& folder, int n,
                            const std::vector<bool>& keep, const std::vector<int>& sizes) {
    return repairFile(
        fileName, folder, [&](const std::string& path) { return measureRecords(path, n, keep, sizes); },
        [&](std::istream& in, copySink& out, std::uint64_t held) {
            return copyKeptRecords(in, out, n, keep, sizes, held);
        });
}

}  // namespace kelva
