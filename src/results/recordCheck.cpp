/*
 * Checks, record by record, that the result files of a walk over the stored times each hold a
 * whole record whose time matches the corresponding line of time.dat. open takes the times from
 * timeLines, stopping on a non-finite one and warning on an order restartOrder cannot explain,
 * then registers one file per cable and then per body, with its binary record size. During a walk
 * each file's read time is passed to note in that registration order; require or readOn then
 * judges record k from the cable's read state or the file size and stops the run or warns. Both
 * empty the noted times on return.
 */
#include "results/recordCheck.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "bodies/dynamicRigidBody.h"
#include "cable/cable.h"
#include "input/printer.h"
#include "results/recordLayout.h"
#include "results/restartOrder.h"
#include "results/resultFileNames.h"
#include "results/timeLines.h"

namespace kelva {

namespace {

namespace fs = std::filesystem;

constexpr auto bytesPerValue = static_cast<std::uint64_t>(recordLayout::bytesPerValue);
constexpr auto bodyRecordBytes =
    static_cast<std::uint64_t>(recordLayout::bytesPerValue * recordLayout::bodyRecordValues(dynamicRigidBody::nState));

// "1 byte" for 1, "3 bytes" for 3.
std::string plural(std::uint64_t n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Default stream format, so six significant digits.
std::string text(double x) {
    std::ostringstream s;
    s << x;
    return s.str();
}

// The start of a damaged line, printable whatever bytes it holds.
std::string excerpt(const std::string& line) {
    // Unprintable bytes show as '?', and more than 40 characters are cut with "...".
    constexpr std::size_t shown = 40;
    std::string out;
    for (char c : line.substr(0, shown)) out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    return line.size() > shown ? out + "..." : out;
}

std::uint64_t sizeOf(const std::string& path) {
    std::error_code ec;
    // A file whose size cannot be read counts as empty, so it has 0 complete records.
    const std::uint64_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

// Why a record could not be read from a file.
std::string unreadReason(const std::string& path) {
    std::error_code ec;
    // Checked in this order; a file that exists, is readable and is not empty is described as cut
    // short without measuring it against a record size.
    if (!fs::exists(path, ec)) return "the file is missing";
    if (::access(path.c_str(), R_OK) != 0) return "the file cannot be opened for reading";
    const std::uint64_t size = sizeOf(path);
    if (size == 0) return "the file is empty";
    return "the file ends before it is complete (it holds " + plural(size, "byte") + ")";
}

// Whether the first line of a mesh file starts with a number.
bool holdsMeshLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    std::istringstream values(line);
    double time = 0.0;
    return static_cast<bool>(values >> time);
}

// Empties the noted times when a check ends, also when a fatal report ends it
// by an exception (a harness that outlives fatal reports).
struct clearOnExit {
    // Refers to m_read itself, so the clearing happens only when the check returns or throws.
    std::vector<double>& times;
    ~clearOnExit() { times.clear(); }
};

// A file cut off by a run that stopped while writing, as opposed to one that is not there to read.
bool endsEarly(const std::string& reason) {
    // Matches the texts unreadReason builds; changing those texts means changing this test.
    return reason.rfind("the file ends", 0) == 0 || reason == "the file is empty";
}

}  // namespace

void recordCheck::open(const std::string& folder, const timeLines& lines, const std::vector<cable*>& cables,
                       const std::vector<dynamicRigidBody*>& bodies) {
    // Clearing both lets open be called again for another folder.
    m_files.clear();
    m_read.clear();
    takeTimes(lines, folder + "/time.dat");
    for (const cable* c : cables) {
        // A negative mode count is taken as 0 modes.
        const auto values =
            static_cast<std::uint64_t>(recordLayout::modalRecordValues(c->dim(), std::max(c->nModes(), 0)));
        const std::string& name = c->outputName();
        // A text cable gets record size 0, so add does no size check; its records are judged from
        // the cable's own read state.
        if (c->binaryResults())
            add({resultFileNames::path(folder, name), c, bytesPerValue * values, 0,
                 resultFileNames::path(folder, resultFileNames::meshStem(name))});
        else
            add({resultFileNames::path(folder, name), c, 0, 0, ""});
    }
    for (const dynamicRigidBody* b : bodies)
        add({resultFileNames::path(folder, b->name()), nullptr, bodyRecordBytes, 0, ""});
}

void recordCheck::takeTimes(const timeLines& lines, const std::string& path) {
    m_lines = &lines;
    std::vector<double> checked;  // needed only when some line is read otherwise than by its plain time
    // The checked times are copied only when some line needs more than its plain time; otherwise
    // restartOrder works on lines.times directly.
    if (!lines.allPlain()) checked.reserve(lines.records());
    for (std::size_t k = 0; k < lines.records(); ++k) {
        double time = 0.0;
        if (!lines.checkedTime(k, time))
            printer::fatalMessage("FATAL ERROR: Line " + std::to_string(lines.lineOf(k) + 1) + " of " + path +
                                  " holds no finite time: \"" + excerpt(lines.textOf(k)) + "\"");
        if (!lines.allPlain()) checked.push_back(time);
    }
    const restartOrder order(lines.allPlain() ? lines.times : checked);
    // A record time is written by the run together with its line of time.dat;
    // text and binary forms of the same time differ at most in the last digits.
    m_tolerance = order.tolerance();
    const std::size_t k = order.firstDecrease();
    if (k == restartOrder::npos) return;
    const std::size_t before = order.keptBefore(k);
    // timeOf counts records from 1, k from 0, hence the + 1.
    const double time = timeOf(static_cast<int>(k) + 1);
    const double earlier = timeOf(static_cast<int>(before) + 1);
    std::cout << "WARNING: Line " << lines.lineOf(k) + 1 << " of " << path << " holds the time " << text(time)
              << ", which is not after the time " << text(earlier) << " of line " << lines.lineOf(before) + 1
              << ", and repeats no earlier time as a restarted run would: the stored times are out of order, and "
                 "-clean cannot order them."
              << std::endl;
}

void recordCheck::add(file f) {
    if (f.recordBytes > 0) {
        const std::uint64_t size = sizeOf(f.path);
        // A 1000-byte file with 96-byte records holds 10 complete records and a 40-byte tail.
        f.completeRecords = size / f.recordBytes;
        const std::uint64_t tail = size % f.recordBytes;
        // An incomplete record that time.dat lists is reported when a walk reaches it.
        if (tail > 0 && f.completeRecords >= static_cast<std::uint64_t>(storedTimes()))
            std::cout << "WARNING: " << f.path << " ends with " << plural(tail, "byte")
                      << " of an incomplete record after its " << plural(f.completeRecords, "complete record")
                      << ", as a run that stopped while writing leaves it; they are not read." << std::endl;
    }
    m_files.push_back(std::move(f));
}

void recordCheck::note(double time) { m_read.push_back(time); }

recordCheck::outcome recordCheck::outcomeOf(const file& f, int k, double time) const {
    if (f.owner != nullptr) {
        // A cable reports how its own last record read.
        switch (f.owner->state().lastRecord()) {
            case recordRead::whole:
                return outcome::whole;
            case recordRead::cutAtEnd:
                return outcome::cutAtEnd;
            default:
                return outcome::malformed;
        }
    }
    // A body reports a record it could not read with the time -1.
    if (time != -1.0) return outcome::whole;
    // A record within the complete ones of a file that does not end early counts as whole, so a
    // time of -1 actually written passes to checkTime.
    const bool stored = k >= 1 && static_cast<std::uint64_t>(k) <= f.completeRecords;
    return stored && !endsEarly(unreadReason(f.path)) ? outcome::whole : outcome::cutAtEnd;
}

std::string recordCheck::recordName(int k) const {
    std::string name = "record " + std::to_string(k);
    // For example "record 3 (time 0.02)"; a record outside time.dat's lines gets no time.
    if (k >= 1 && k <= storedTimes()) name += " (time " + text(timeOf(k)) + ")";
    return name;
}

std::string recordCheck::reasonFor(const file& f) {
    // For a binary cable an unreadable mesh file is given as the reason before the data file is
    // looked at.
    if (!f.meshPath.empty() && !holdsMeshLine(f.meshPath))
        return "its records cannot be found, since " + f.meshPath + " holds no mesh line";
    return unreadReason(f.path);
}

void recordCheck::reportUnread(const file& f, int k, const std::string& reason) const {
    printer::fatalMessage("FATAL ERROR: Could not read " + recordName(k) + " of " + f.path + ": " + reason + ".");
}

void recordCheck::checkTime(const file& f, int k, double time) const {
    // Records beyond time.dat are not compared; the tolerance comes from restartOrder.
    if (k < 1 || k > storedTimes() || m_tolerance.same(time, timeOf(k))) return;
    std::string message = "FATAL ERROR: Record " + std::to_string(k) + " of " + f.path + " holds the time " +
                          text(time) + " where line " + std::to_string(k) + " of time.dat holds " +
                          text(timeOf(k)) + ": the file does not belong to this time.dat";
    if (f.recordBytes > 0)
        message += ", or its records are not " + std::to_string(f.recordBytes / bytesPerValue) + " doubles long";
    printer::fatalMessage(message + ".");
}

void recordCheck::require(int k) {
    // Read through a reference to m_read, which stays intact until clearOnExit runs on return.
    const std::vector<double>& read = m_read;
    const clearOnExit cleared{m_read};
    // Pairs the i-th file with the i-th noted time; files with no noted time are not judged.
    for (std::size_t i = 0; i < m_files.size() && i < read.size(); ++i) {
        const file& f = m_files[i];
        // Any outcome other than whole stops the run.
        switch (outcomeOf(f, k, read[i])) {
            case outcome::whole:
                checkTime(f, k, read[i]);
                break;
            case outcome::cutAtEnd:
                reportUnread(f, k, reasonFor(f));
            case outcome::malformed:
                reportUnread(f, k, "its line does not hold the values of one record of cable " + f.owner->keyName());
        }
    }
}

bool recordCheck::readOn(int k) {
    const std::vector<double>& read = m_read;
    const clearOnExit cleared{m_read};
    for (std::size_t i = 0; i < m_files.size() && i < read.size(); ++i) {
        const file& f = m_files[i];
        // A malformed line stops the run whatever k is.
        const outcome o = outcomeOf(f, k, read[i]);
        if (o == outcome::malformed)
            reportUnread(f, k, "its line does not hold the values of one record of cable " + f.owner->keyName());
        if (o == outcome::whole) {
            // For k of 0 or less no time is compared.
            if (k > 0) checkTime(f, k, read[i]);
            continue;
        }
        // A file cut short at k of 0 or less ends the walk without a message.
        if (k <= 0) return false;
        const std::string reason = reasonFor(f);
        // Only a file that ends early is a warning; a missing or unreadable file stops the run.
        if (!endsEarly(reason)) reportUnread(f, k, reason);
        std::cout << "WARNING: " << f.path << " ends before " << recordName(k)
                  << " is complete, as a run that stopped while writing leaves it; no later stored time is read."
                  << std::endl;
        return false;
    }
    return true;
}

// 0 until open has taken the times.
int recordCheck::storedTimes() const { return m_lines == nullptr ? 0 : static_cast<int>(m_lines->records()); }

double recordCheck::timeOf(int k) const {
    // NaN is returned when k lies outside 1 to storedTimes().
    double time = std::numeric_limits<double>::quiet_NaN();
    if (k >= 1 && k <= storedTimes()) m_lines->checkedTime(static_cast<std::size_t>(k - 1), time);
    return time;
}

}  // namespace kelva
