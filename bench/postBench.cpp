// Speed and memory of the post-processing commands on a long run. Writes a
// results folder with the project's results writer (4 cables of 50 elements
// of order 4 in 3 dimensions, 5000 stored times by default), once binary and
// once text with the same data, and measures on each, as whole processes:
//   -print (all variables, every stored time), -print -var (1), -vtk, -xdmf, -range,
//   -range -fatigue (the two statistics in one walk), -range -fatigue -stats (all three in one walk),
//   -fatigue, and -fatigue -spectral (the spectra in the same walk) with segments of 1024 samples,
//   which the stored times hold many times over (a long record for a spectrum; also the
//   default segment for 5000 times), and with segments of 4096 (about one segment here: its
//   ratio is reported, not judged),
//   -print -dt <stored step>, -print -timeList <every stored time>,
//   binary: a floor program that only reads the same records and writes as
//   many values with the same conversion,
//   text: a parse-only floor that reads the modal records and converts every
//   number, nothing else,
//   -clean on a restarted copy, against copying that copy's files over an
//   earlier copy (both replace every file),
//   -stats -confidence 0.9 (1000 bootstrap resamples at each line's ends and
//   governing point) against -stats, on a three-hour record of two lines at
//   0.5 s whose tension crosses its mean about every 8 s (some 1,300 peaks a
//   point).
// The text / binary ratios of -range and -print come from the same rounds.
// The commands run in rounds, one run of each per round. Prints the median
// wall time and the peak resident memory of each, and for each target the
// median over the rounds of the ratio within a round; ends with exit code 1
// when a target is missed or a command fails. After the rounds, -vtk and
// -xdmf run once more each and the files and bytes they leave are reported. --smoke runs a small folder
// once and only checks that every command runs within the memory bound.
// --form measures one form only; --keep leaves the folders in DIR;
// --extremes measures -stats -confidence against -stats only.
//
// The walk at its floor: on the example's two lines stored twice a second
// for three hours (21601 records, made by makeExample, and a text copy of
// the same records), a floor program that only reads time.dat and the mesh
// and modal record files into memory with large read() calls, against
// -range, -range -fatigue -stats and -range -fatigue -stats -spectral, binary
// and text, in rounds of at least 7 runs each. --walk runs this part alone;
// --seconds S stores S seconds instead of three hours.
//
// Usage: bench_post [--times N] [--repeat R] [--dir DIR] [--form binary|text] [--smoke] [--keep]
//                   [--extremes] [--walk] [--seconds S]
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/resultsWriter.h"
#include "support/testSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace kelva::test;

constexpr int cableCount = 4;
constexpr int elementCount = 50;
constexpr int elementOrder = 4;
constexpr double timeStep = 0.05;
constexpr double memoryLimitMiB = 64.0;
// -spectral with -segment 4096 keeps one Welch segment of 4096 samples a point, and
// its sums: about 2 L doubles a point beyond what every other command needs.
constexpr double spectralSegment = 4096.0;
constexpr double spectralAllowanceMiB =
    2.0 * spectralSegment * cableCount * elementCount * (elementOrder + 1) * sizeof(double) / (1024.0 * 1024.0);
constexpr double walkTarget = 1.25;   // listed / fixed-step walk against the all-stored walk
constexpr double floorTarget = 2.0;   // -print against the floor program
constexpr double cleanTarget = 1.5;   // -clean against copying the files
constexpr double rangeFormTarget = 3.0;   // -range on the text folder against the binary one
constexpr double printFormTarget = 1.5;   // -print (all variables) on the text folder against the binary one
constexpr double parseFloorTarget = 1.5;  // text -range against reading and converting its numbers
constexpr double xdmfTarget = 1.0;        // -xdmf against -vtk on the same times
constexpr double oneWalkTarget = 1.15;    // -range -fatigue (one walk) against -range alone
constexpr double threeInOneWalkTarget = 1.3;  // -range -fatigue -stats (one walk) against -range alone
constexpr double spectralTarget = 1.5;        // -fatigue -spectral (one walk) against -fatigue alone, long record
constexpr double confidenceTarget = 2.5;      // -stats -confidence 0.9 against -stats, three hours at 0.5 s
constexpr int extremesTimes = 21600;          // three hours at 0.5 s
constexpr double extremesStep = 0.5;
constexpr double walkRangeTarget = 3.0;       // -range against reading the records (binary)
constexpr double walkAllTarget = 5.0;         // -range -fatigue -stats -spectral against reading the records (binary)
constexpr double walkFormTarget = 2.0;        // each walk command on the text copy against the binary folder
constexpr double walkMemoryMiB = 32.0;        // peak memory of the whole walk (binary)
constexpr int walkRounds = 7;

struct options {
    int times = 5000;
    int repeat = 3;
    std::string dir = "/tmp/kelva_postbench";
    bool smoke = false;
    bool keep = false;
    bool extremesOnly = false;
    bool walkOnly = false;
    double seconds = 10800.0;  // stored in the walk's folder
    std::vector<bool> forms = {true, false};  // binary, text
};

options parse(int argc, char** argv) {
    options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--times" && hasValue)
            o.times = std::atoi(argv[++i]);
        else if (a == "--repeat" && hasValue)
            o.repeat = std::atoi(argv[++i]);
        else if (a == "--dir" && hasValue)
            o.dir = argv[++i];
        else if (a == "--smoke")
            o.smoke = true;
        else if (a == "--keep")
            o.keep = true;
        else if (a == "--extremes")
            o.extremesOnly = true;
        else if (a == "--walk")
            o.walkOnly = true;
        else if (a == "--seconds" && hasValue)
            o.seconds = std::atof(argv[++i]);
        else if (a == "--form" && hasValue && (std::string(argv[i + 1]) == "binary" || std::string(argv[i + 1]) == "text"))
            o.forms = {std::string(argv[++i]) == "binary"};
        else {
            std::fprintf(stderr,
                         "usage: %s [--times N] [--repeat R] [--dir DIR] [--form binary|text] [--smoke] [--keep] "
                         "[--extremes] [--walk] [--seconds S]\n",
                         argv[0]);
            std::exit(2);
        }
    }
    if (o.smoke) {
        o.times = 200;
        o.repeat = 1;
        o.seconds = 100.0;
    }
    o.times = std::max(o.times, 10);
    o.repeat = std::max(o.repeat, 1);
    return o;
}

// ---- the results folder ----

// Straight lines from seabed anchors to one fairlead at vertex 2 (the
// first anchor vertex 1, the others 3, 4, ...): their cables and vertices
// into f, and the lines, unstretched.
std::vector<straightLine> anchoredLines(resultsFolder& f, const std::vector<std::array<double, 3>>& anchors) {
    const double fairlead[3] = {0, 0, -5};
    f.vertexLocations = {2, fairlead[0], fairlead[1], fairlead[2]};
    std::vector<straightLine> lines;
    f.cables.clear();
    for (std::size_t c = 0; c < anchors.size(); ++c) {
        storedCable cable;
        cable.name = "cable" + std::to_string(c + 1);
        cable.startVertex = c == 0 ? 1 : static_cast<int>(c) + 2;
        cable.endVertex = 2;
        cable.gamma0 = 100.0;
        cable.EA = 5e8;
        cable.mesh = std::vector<storedElement>(elementCount, storedElement{elementOrder, 0, 0});
        double direction[3];
        double length = 0.0;
        for (int d = 0; d < 3; ++d) {
            direction[d] = fairlead[d] - anchors[c][d];
            length += direction[d] * direction[d];
        }
        cable.length = std::sqrt(length);
        for (double& x : direction) x /= cable.length;
        f.cables.push_back(cable);
        f.vertexLocations.insert(f.vertexLocations.end(),
                                 {static_cast<double>(cable.startVertex), anchors[c][0], anchors[c][1], anchors[c][2]});
        lines.push_back(straightLine{{anchors[c][0], anchors[c][1], anchors[c][2]},
                                     {direction[0], direction[1], direction[2]},
                                     0.0,
                                     {0.0, 0.0, 0.0},
                                     cable.length});
    }
    return lines;
}

// Four straight lines from seabed anchors to one fairlead, stretched and
// moving differently at every record, with a small ripple on every modal
// coefficient so that no stored or printed value is a round number.
resultsFolder benchFolder(const std::string& path, int times, bool binary) {
    resultsFolder f;
    f.folder = path;
    f.binary = binary;
    f.times.clear();
    for (int k = 0; k < times; ++k) f.times.push_back(timeStep * k);
    const std::vector<straightLine> lines =
        anchoredLines(f, {{{-400, 0, -100}}, {{400, 0, -100}}, {{0, -400, -100}}, {{0, 400, -100}}});
    f.extraKeys =
        "gravity = 9.81\nwaterDensity = 1025\nwaterLevel = 0\n"
        "ground.type = springDampGround\nground.level = -100\nground.stiffness = 1e6\n"
        "bc1.mode = fixed\nbc1.vertex = 1\nbc3.mode = fixed\nbc3.vertex = 3\n"
        "bc4.mode = fixed\nbc4.vertex = 4\nbc5.mode = fixed\nbc5.vertex = 5\n"
        "bc2.mode = sine\nbc2.vertex = 2\nbc2.amplitude = [5 0 2]\nbc2.frequency = 0.05\n";
    const resultsFolder shape = f;
    f.modal = [shape, lines](int cable, int record, double time) {
        std::vector<straightLine> moved = lines;
        straightLine& line = moved[cable];
        line.strain = 0.002 + 0.001 * std::sin(0.3 * time + cable);
        for (int d = 0; d < 3; ++d) line.momentum[d] = 0.5 * std::cos(0.2 * time + d + cable);
        std::vector<double> values = straightLines(shape, moved)(cable, record, time);
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] += 1e-4 * std::sin(0.7 * static_cast<double>(i) + 0.3 * record + cable);
        return values;
    };
    return f;
}

// Copy of a results folder as a run leaves it that crashed after record
// crash and restarted from record restart (0-based): every record file holds
// its records 0 .. crash - 1, then restart .. end again. The mesh files and
// setup.txt are copied as they are.
void writeRestartedCopy(const resultsFolder& f, const std::string& to, int crash, int restart) {
    fs::create_directories(to);
    const int records = static_cast<int>(f.times.size());
    for (const auto& entry : fs::directory_iterator(f.folder)) {
        if (!entry.is_regular_file()) continue;  // outputs of earlier commands
        const std::string name = entry.path().filename().string();
        const std::string target = to + "/" + name;
        const bool lineRecords = name == "time.dat" || !f.binary;
        if (name == "setup.txt" || name.ends_with("_mesh.dat")) {
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (lineRecords) {
            std::vector<std::string> tail;
            std::string line;
            for (int k = 0; k < records && std::getline(in, line); ++k) {
                if (k < crash) out << line << '\n';
                if (k >= restart) tail.push_back(line);
            }
            for (const std::string& l : tail) out << l << '\n';
            continue;
        }
        const std::size_t size = static_cast<std::size_t>(fs::file_size(entry.path())) / records;
        std::vector<char> record(size);
        for (int k = 0; k < crash && in.read(record.data(), static_cast<std::streamsize>(size)); ++k)
            out.write(record.data(), static_cast<std::streamsize>(size));
        in.clear();
        in.seekg(static_cast<std::streamoff>(size) * restart);
        while (in.read(record.data(), static_cast<std::streamsize>(size)))
            out.write(record.data(), static_cast<std::streamsize>(size));
    }
}

// ---- measuring ----

struct run {
    double seconds = 0.0;
    double peakMiB = 0.0;
    int exitCode = 0;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One whole process, its output appended to log; peak memory from the
// kernel's accounting of that child.
run runProcess(const std::vector<std::string>& args, const std::string& log) {
    runOptions options;
    options.outFile = log;
    options.appendOut = true;
    options.errToo = true;
    const auto start = std::chrono::steady_clock::now();
    const runResult done = runArgs(args, options);
    run r;
    r.seconds = secondsSince(start);
    r.peakMiB = static_cast<double>(done.peakKiB) / 1024.0;
    r.exitCode = done.exitCode;
    return r;
}

// Every file of a folder copied through one fixed buffer over the files of
// an earlier copy, as a repair must at least read every file and replace it.
double copyFolder(const std::string& from, const std::string& to) {
    fs::create_directories(to);
    const auto start = std::chrono::steady_clock::now();
    std::vector<char> buffer(1 << 20);
    for (const auto& entry : fs::directory_iterator(from)) {
        if (!entry.is_regular_file()) continue;
        const int in = ::open(entry.path().c_str(), O_RDONLY);
        const int out = ::open((to + "/" + entry.path().filename().string()).c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                               0644);
        ssize_t got = 0;
        while ((got = ::read(in, buffer.data(), buffer.size())) > 0)
            if (::write(out, buffer.data(), static_cast<std::size_t>(got)) != got) break;
        ::close(in);
        ::close(out);
    }
    return secondsSince(start);
}

struct figure {
    std::string name;
    std::vector<run> runs;
    double median() const {
        std::vector<double> s;
        for (const run& r : runs) s.push_back(r.seconds);
        std::sort(s.begin(), s.end());
        return s.empty() ? 0.0 : s[s.size() / 2];
    }
    double peak() const {
        double p = 0.0;
        for (const run& r : runs) p = std::max(p, r.peakMiB);
        return p;
    }
    bool failed() const {
        return std::any_of(runs.begin(), runs.end(), [](const run& r) { return r.exitCode != 0; });
    }
};

// One run of each command per round, round after round, so that a drift of
// the machine's speed touches every command alike.
// Before each run the outputs of the run before are removed and every file
// written so far is flushed to disk, so that no run pays for another's writes.
std::vector<figure> measureRounds(int repeat, const std::vector<std::pair<std::string, std::function<run()>>>& commands,
                                  const std::function<void()>& clearOutputs) {
    std::vector<figure> figures;
    for (const auto& c : commands) figures.push_back(figure{c.first, {}});
    for (int i = 0; i < repeat; ++i) {
        for (std::size_t c = 0; c < commands.size(); ++c) {
            clearOutputs();
            ::sync();
            figures[c].runs.push_back(commands[c].second());
        }
    }
    clearOutputs();
    return figures;
}

// The first line of every table of a -print run, for the floor program.
void keepFirstRows(const std::string& processed, const std::string& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(processed)) {
        std::ifstream in(entry.path());
        std::string line;
        std::getline(in, line);
        std::ofstream(to + "/" + entry.path().filename().string(), std::ios::binary) << line << '\n';
    }
}

double megabytesOf(const std::string& folder) {
    double bytes = 0.0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) bytes += static_cast<double>(entry.file_size());
    return bytes / 1e6;
}

// The median over the rounds of a's time over b's time in the same round.
double pairedRatio(const figure& a, const figure& b) {
    std::vector<double> r;
    for (std::size_t i = 0; i < a.runs.size() && i < b.runs.size(); ++i) r.push_back(a.runs[i].seconds / b.runs[i].seconds);
    std::sort(r.begin(), r.end());
    return r.empty() ? 0.0 : r[r.size() / 2];
}

void printFigure(const figure& f) {
    double lo = 1e300;
    double hi = 0.0;
    for (const run& r : f.runs) {
        lo = std::min(lo, r.seconds);
        hi = std::max(hi, r.seconds);
    }
    std::printf("  %-38s %9.3f s  (%.3f .. %.3f)  %8.1f MiB%s\n", f.name.c_str(), f.median(), lo, hi, f.peak(),
                f.failed() ? "  FAILED" : "");
}

struct verdicts {
    bool smoke = false;
    bool ok = true;
    void ratio(const std::string& what, double value, double target) {
        const bool met = value <= target;
        std::printf("  %-52s %6.3f  (target <= %.2f)  %s\n", what.c_str(), value, target,
                    smoke ? "(not judged at smoke size)" : (met ? "met" : "MISSED"));
        if (!smoke && !met) ok = false;
    }
    void report(const std::string& what, double value) const {
        std::printf("  %-52s %6.3f  (no target)\n", what.c_str(), value);
    }
    void memory(const figure& f) {
        if (f.failed()) ok = false;
        const double limit = memoryLimitMiB + (f.name.find("-spectral") != std::string::npos ? spectralAllowanceMiB : 0.0);
        if (f.peak() > limit) {
            std::printf("  %s: peak memory %.1f MiB above %.0f MiB  MISSED\n", f.name.c_str(), f.peak(), limit);
            ok = false;
        }
    }
};

// Files and bytes one command leaves in <folder>/VTK: their number, their
// sizes and the disk blocks they take.
void reportDisk(const std::string& command, const std::string& folder) {
    long long files = 0;
    long long bytes = 0;
    long long blocks = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        ++files;
        bytes += info.st_size;
        blocks += info.st_blocks;
    }
    std::printf("  %-6s leaves %lld files, %.1f MB, %.1f MB on disk\n", command.c_str(), files, bytes / 1e6,
                blocks * 512 / 1e6);
}

void reportOutputSizes(const std::string& folder, const std::string& log) {
    for (const std::string command : {"-vtk", "-xdmf"}) {
        fs::remove_all(folder + "/VTK");
        runProcess({KELVA_EXE, folder, command}, log);
        reportDisk(command, folder + "/VTK");
    }
    fs::remove_all(folder + "/VTK");
}

using commandList = std::vector<std::pair<std::string, std::function<run()>>>;

// The commands measured on one folder form, named "<form>: <command>"; for
// the binary form also the floor program of -print, for the text form the
// parse-only floor. Runs -print once unmeasured: it brings the folder into
// the page cache and leaves the tables whose values the -print floor writes.
void addCommands(const options& o, const resultsFolder& folder, const std::string& form, const std::string& log,
                 commandList& commands) {
    const std::string exe = KELVA_EXE;
    const std::string timeList = o.dir + "/" + form + "_timeList.txt";
    fs::copy_file(folder.folder + "/time.dat", timeList, fs::copy_options::overwrite_existing);
    char step[32];
    std::snprintf(step, sizeof step, "%.17g", timeStep);
    auto kelva = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {exe, folder.folder});
        return [args, log] { return runProcess(args, log); };
    };
    auto add = [&](const std::string& name, std::function<run()> command) {
        commands.emplace_back(form + ": " + name, std::move(command));
    };
    add("-print (all stored times)", kelva({"-print"}));
    add("-print -dt <stored step>", kelva({"-print", "-dt", step}));
    add("-print -timeList <every stored time>", kelva({"-print", "-timeList", timeList}));
    add("-print -var (1) (tension only)", kelva({"-print", "-var", "(1)"}));
    add("-vtk", kelva({"-vtk"}));
    add("-xdmf", kelva({"-xdmf"}));
    add("-range", kelva({"-range"}));
    // After -range -fatigue: the figures are found by the start of their names.
    add("-range -fatigue", kelva({"-range", "-fatigue", "-diameter", "0.1"}));
    add("-range -fatigue -stats", kelva({"-range", "-fatigue", "-stats", "-diameter", "0.1"}));
    // -fatigue first: "<form>: -fatigue" then finds it, not the pair.
    add("-fatigue", kelva({"-fatigue", "-diameter", "0.1"}));
    add("-fatigue -spectral -segment 1024", kelva({"-fatigue", "-spectral", "-segment", "1024", "-diameter", "0.1"}));
    add("-fatigue -spectral (segment 4096)", kelva({"-fatigue", "-spectral", "-segment", "4096", "-diameter", "0.1"}));
    runProcess({exe, folder.folder, "-print"}, log);
    reportOutputSizes(folder.folder, log);
    std::vector<std::string> cables;
    for (const storedCable& c : folder.cables) cables.push_back(c.outputName());
    if (folder.binary) {
        const std::string samples = o.dir + "/samples";
        keepFirstRows(folder.folder + "/processed", samples);
        std::vector<std::string> args = {KELVA_PRINT_FLOOR, folder.folder, samples, o.dir + "/floor", "3"};
        args.insert(args.end(), cables.begin(), cables.end());
        add("floor: read records, write values", [args, log] { return runProcess(args, log); });
    } else {
        std::vector<std::string> args = {KELVA_PARSE_FLOOR, folder.folder};
        args.insert(args.end(), cables.begin(), cables.end());
        add("floor: read records, convert numbers", [args, log] { return runProcess(args, log); });
    }
}

// Prints every figure and judges every target whose figures were measured.
void judge(const std::vector<figure>& figures, verdicts& v) {
    for (const figure& f : figures) {
        printFigure(f);
        v.memory(f);
    }
    auto find = [&](const std::string& name) -> const figure* {
        const auto it = std::find_if(figures.begin(), figures.end(), [&](const figure& f) { return f.name.starts_with(name); });
        return it == figures.end() ? nullptr : &*it;
    };
    for (const std::string form : {"binary", "text"}) {
        const figure* all = find(form + ": -print (all");
        if (all == nullptr) continue;
        v.ratio(form + ": listed-times walk / all-stored-times walk", pairedRatio(*find(form + ": -print -timeList"), *all),
                walkTarget);
        v.ratio(form + ": fixed-step walk / all-stored-times walk", pairedRatio(*find(form + ": -print -dt"), *all),
                walkTarget);
    }
    if (const figure* floor = find("binary: floor"))
        v.ratio("binary: -print (all variables) / floor program", pairedRatio(*find("binary: -print (all"), *floor),
                floorTarget);
    if (const figure* floor = find("text: floor"))
        v.ratio("text: -range / parse-only floor", pairedRatio(*find("text: -range"), *floor), parseFloorTarget);
    for (const std::string form : {"binary", "text"})
        if (const figure* both = find(form + ": -range -fatigue"))
            v.ratio(form + ": -range -fatigue / -range (one walk)", pairedRatio(*both, *find(form + ": -range")),
                    oneWalkTarget);
    for (const std::string form : {"binary", "text"})
        if (const figure* all = find(form + ": -range -fatigue -stats"))
            v.ratio(form + ": -range -fatigue -stats / -range (one walk)", pairedRatio(*all, *find(form + ": -range")),
                    threeInOneWalkTarget);
    for (const std::string form : {"binary", "text"})
        if (const figure* spectral = find(form + ": -fatigue -spectral -segment 1024")) {
            const figure& fatigue = *find(form + ": -fatigue");
            v.ratio(form + ": -fatigue -spectral (long record) / -fatigue", pairedRatio(*spectral, fatigue),
                    spectralTarget);
            v.report(form + ": -fatigue -spectral (segment 4096) / -fatigue",
                     pairedRatio(*find(form + ": -fatigue -spectral (segment"), fatigue));
        }
    for (const std::string form : {"binary", "text"})
        if (const figure* xdmf = find(form + ": -xdmf"))
            v.ratio(form + ": -xdmf / -vtk", pairedRatio(*xdmf, *find(form + ": -vtk")), xdmfTarget);
    if (find("binary: -range") == nullptr || find("text: -range") == nullptr) return;
    auto textOverBinary = [&](const std::string& command) {
        return pairedRatio(*find("text: " + command), *find("binary: " + command));
    };
    v.ratio("-range text / binary", textOverBinary("-range"), rangeFormTarget);
    v.ratio("-print (all variables) text / binary", textOverBinary("-print (all"), printFormTarget);
    v.report("-print -var (1) text / binary", textOverBinary("-print -var"));
    v.report("-vtk text / binary", textOverBinary("-vtk"));
}

// Two lines from anchors to one fairlead under an irregular sea: the strain
// is a sum of five harmonics between 0.09 and 0.16 Hz of incommensurate
// phases, so the tension crosses its mean about every 8 s with peaks of
// irregular heights.
resultsFolder extremesFolder(const std::string& path, int times) {
    resultsFolder f;
    f.folder = path;
    f.binary = true;
    for (int k = 0; k < times; ++k) f.times.push_back(extremesStep * k);
    const std::vector<straightLine> lines = anchoredLines(f, {{{-400, 0, -100}}, {{400, 0, -100}}});
    f.extraKeys =
        "gravity = 9.81\nwaterDensity = 1025\nwaterLevel = 0\n"
        "ground.type = springDampGround\nground.level = -100\nground.stiffness = 1e6\n"
        "bc1.mode = fixed\nbc1.vertex = 1\nbc3.mode = fixed\nbc3.vertex = 3\n"
        "bc2.mode = sine\nbc2.vertex = 2\nbc2.amplitude = [5 0 2]\nbc2.frequency = 0.05\n";
    const resultsFolder shape = f;
    f.modal = [shape, lines](int cable, int record, double time) {
        std::vector<straightLine> moved = lines;
        straightLine& line = moved[cable];
        const double frequencies[] = {0.09, 0.105, 0.12, 0.137, 0.16};
        line.strain = 0.002;
        for (int i = 0; i < 5; ++i)
            line.strain += 2e-4 * std::sin(2.0 * 3.141592653589793 * frequencies[i] * time + 1.7 * i * (i + cable + 1));
        std::vector<double> values = straightLines(shape, moved)(cable, record, time);
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] += 1e-5 * std::sin(0.7 * static_cast<double>(i) + 0.3 * record + cable);
        return values;
    };
    return f;
}

void benchConfidence(const options& o, const std::string& log, verdicts& v) {
    const int times = o.smoke ? 2000 : extremesTimes;
    resultsFolder folder = extremesFolder(o.dir + "/extremes", times);
    fs::create_directories(folder.folder);
    writeResults(folder);
    const std::string exe = KELVA_EXE;
    const commandList commands = {
        {"-stats", [&] { return runProcess({exe, folder.folder, "-stats"}, log); }},
        {"-stats -confidence 0.9", [&] { return runProcess({exe, folder.folder, "-stats", "-confidence", "0.9"}, log); }},
    };
    const std::vector<figure> figures =
        measureRounds(o.repeat, commands, [&] { fs::remove_all(folder.folder + "/processed"); });
    std::printf("Two lines, %d stored times at %.1f s:\n", times, extremesStep);
    for (const figure& f : figures) {
        printFigure(f);
        v.memory(f);
    }
    v.ratio("-stats -confidence 0.9 / -stats", pairedRatio(figures[1], figures[0]), confidenceTarget);
    if (!o.keep) fs::remove_all(folder.folder);
}

void benchClean(const options& o, const resultsFolder& folder, const std::string& form, const std::string& log,
                verdicts& v) {
    const int records = static_cast<int>(folder.times.size());
    const std::string source = o.dir + "/" + form + "_restarted";
    const std::string work = o.dir + "/" + form + "_cleaned";
    writeRestartedCopy(folder, source, records - records / 10, records - records / 5);
    figure copy{"copying the restarted copy's files", {}};
    figure clean{"-clean on the restarted copy", {}};
    copyFolder(source, work);  // so that every measured copy replaces files, as the repair does
    for (int i = 0; i < o.repeat; ++i) {
        ::sync();
        copy.runs.push_back(run{copyFolder(source, work), 0.0, 0});
        ::sync();
        clean.runs.push_back(runProcess({KELVA_EXE, work, "-clean"}, log));
    }
    std::printf("%s restarted copy:\n", form.c_str());
    printFigure(copy);
    printFigure(clean);
    v.memory(clean);
    v.ratio(form + ": -clean / copying the files", pairedRatio(clean, copy), cleanTarget);
    if (o.keep) return;
    fs::remove_all(source);
    fs::remove_all(work);
}

// ---- the walk at its floor ----

// The text form of a binary results folder with the same records: every
// record file but the mesh files and time.dat as lines of 16 significant
// digits (as a run writes them), the case saying so.
void writeTextCopy(const std::string& from, const std::string& to, int records) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        const std::string target = to + "/" + name;
        if (name == "setup.txt") {
            std::ifstream in(entry.path());
            std::ofstream out(target);
            std::string line;
            while (std::getline(in, line)) out << (line == "print.format = binary" ? "print.format = ascii" : line) << '\n';
            continue;
        }
        if (name == "time.dat" || name.ends_with("_mesh.dat") || !name.ends_with(".dat")) {
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
            continue;
        }
        const std::vector<double> values = readBinaryFile(entry.path().string());
        const std::size_t perRecord = values.size() / static_cast<std::size_t>(records);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        char number[32];
        std::string line;
        for (std::size_t k = 0; k < static_cast<std::size_t>(records); ++k) {
            line.clear();
            for (std::size_t i = 0; i < perRecord; ++i) {
                std::snprintf(number, sizeof number, "%.16g", values[k * perRecord + i]);
                if (i > 0) line += '\t';
                line += number;
            }
            out << line << '\n';
        }
    }
}

// The example's two lines over the stored seconds, binary and text; false
// when makeExample fails.
bool writeWalkFolders(const options& o, const std::string& binary, const std::string& text, int& records) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.17g", o.seconds);
    const auto start = std::chrono::steady_clock::now();
    runOptions quiet;
    quiet.outFile = o.dir + "/makeExample.log";
    if (runArgs({KELVA_MAKE_EXAMPLE, binary, "irregular", "2024", seconds}, quiet).exitCode != 0) return false;
    records = static_cast<int>(readLines(binary + "/time.dat").size());
    // In a child of its own: a child's peak memory starts from this process'
    // size when it is forked, and the copy reads whole files.
    const pid_t copier = ::fork();
    if (copier == 0) {
        writeTextCopy(binary, text, records);
        ::_exit(0);
    }
    int copied = 0;
    if (copier < 0 || ::waitpid(copier, &copied, 0) != copier || copied != 0) return false;
    std::printf("Wrote the walk's folders: 2 lines, %d records, %.0f MB binary and %.0f MB text, in %.1f s\n", records,
                megabytesOf(binary), megabytesOf(text), secondsSince(start));
    return true;
}

void benchWalk(const options& o, const std::string& log, verdicts& v) {
    const std::string binary = o.dir + "/walk_binary";
    const std::string text = o.dir + "/walk_text";
    int records = 0;
    if (!writeWalkFolders(o, binary, text, records)) {
        std::printf("makeExample failed; see %s/makeExample.log\n", o.dir.c_str());
        v.ok = false;
        return;
    }
    const std::vector<std::pair<std::string, std::vector<std::string>>> walks = {
        {"-range", {"-range"}},
        {"-range -fatigue -stats", {"-range", "-fatigue", "-stats", "-diameter", "0.07"}},
        {"-range -fatigue -stats -spectral", {"-range", "-fatigue", "-stats", "-spectral", "-diameter", "0.07"}},
    };
    commandList commands;
    for (const auto& [form, folder] : {std::pair{std::string("binary"), binary}, std::pair{std::string("text"), text}}) {
        const std::vector<std::string> floor = {KELVA_READ_FLOOR, folder, "cable1", "cable2"};
        commands.emplace_back(form + ": floor: read the records", [floor, log] { return runProcess(floor, log); });
        for (const auto& [name, args] : walks) {
            std::vector<std::string> call = {KELVA_EXE, folder};
            call.insert(call.end(), args.begin(), args.end());
            commands.emplace_back(form + ": " + name, [call, log] { return runProcess(call, log); });
        }
    }
    // Once unmeasured: the folders into the page cache.
    for (const auto& c : commands) c.second();
    const int rounds = o.smoke ? 1 : std::max(o.repeat, walkRounds);
    const std::vector<figure> figures = measureRounds(rounds, commands, [&] {
        for (const std::string& folder : {binary, text}) fs::remove_all(folder + "/processed");
    });
    std::printf("The walk on %d records of 2 lines (%d rounds):\n", records, rounds);
    for (const figure& f : figures) {
        printFigure(f);
        if (f.failed()) v.ok = false;
    }
    auto find = [&](const std::string& name) { return *std::find_if(figures.begin(), figures.end(), [&](const figure& f) { return f.name == name; }); };
    v.ratio("binary: -range / reading the records", pairedRatio(find("binary: -range"), find("binary: floor: read the records")),
            walkRangeTarget);
    v.ratio("binary: -range -fatigue -stats -spectral / reading",
            pairedRatio(find("binary: -range -fatigue -stats -spectral"), find("binary: floor: read the records")), walkAllTarget);
    v.report("binary: -range -fatigue -stats / reading",
             pairedRatio(find("binary: -range -fatigue -stats"), find("binary: floor: read the records")));
    for (const auto& walk : walks)
        v.report("text: " + walk.first + " / reading", pairedRatio(find("text: " + walk.first), find("text: floor: read the records")));
    for (const auto& walk : walks)
        v.ratio(walk.first + " text / binary", pairedRatio(find("text: " + walk.first), find("binary: " + walk.first)),
                walkFormTarget);
    const figure& all = find("binary: -range -fatigue -stats -spectral");
    const bool small = all.peak() <= walkMemoryMiB;
    std::printf("  %-52s %6.1f MiB  (target <= %.0f)  %s\n", "binary: peak memory of the whole walk", all.peak(),
                walkMemoryMiB, o.smoke ? "(not judged at smoke size)" : (small ? "met" : "MISSED"));
    if (!o.smoke && !small) v.ok = false;
    if (o.keep) return;
    fs::remove_all(binary);
    fs::remove_all(text);
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const options o = parse(argc, argv);
    fs::remove_all(o.dir);
    fs::create_directories(o.dir);
    const std::string log = o.dir + "/commands.log";
    verdicts v;
    v.smoke = o.smoke;
    std::printf("Results folders: %d cables of %d elements of order %d, 3 dimensions, %d stored times, in %s\n",
                cableCount, elementCount, elementOrder, o.times, o.dir.c_str());
    std::printf("Wall times: median of %d rounds (min .. max); memory: peak resident set of the process;\n"
                "ratios: median over the rounds of the ratio within a round.\n",
                o.repeat);

    if (o.walkOnly) {
        benchWalk(o, log, v);
        if (!o.keep) fs::remove_all(o.dir);
        std::printf("%s\n", v.ok ? "All targets met." : "Some targets were MISSED or a command failed (see above).");
        return v.ok ? 0 : 1;
    }
    // Both forms exist at once, so that every round measures each command on
    // both and the text / binary ratios come from the same round.
    std::vector<resultsFolder> folders;
    commandList commands;
    for (const bool binary : o.extremesOnly ? std::vector<bool>{} : o.forms) {
        const std::string form = binary ? "binary" : "text";
        folders.push_back(benchFolder(o.dir + "/" + form, o.times, binary));
        fs::create_directories(folders.back().folder);
        const auto start = std::chrono::steady_clock::now();
        writeResults(folders.back());
        std::printf("Wrote the %s folder (%.0f MB) in %.1f s\n", form.c_str(), megabytesOf(folders.back().folder),
                    secondsSince(start));
        addCommands(o, folders.back(), form, log, commands);
    }
    const std::vector<figure> figures = measureRounds(o.repeat, commands, [&] {
        for (const resultsFolder& f : folders)
            for (const std::string& outputs : {f.folder + "/processed", f.folder + "/VTK"}) fs::remove_all(outputs);
        fs::remove_all(o.dir + "/floor");
    });
    fs::remove_all(o.dir + "/samples");
    if (!o.extremesOnly) {
        std::printf("Commands on %d stored times:\n", o.times);
        judge(figures, v);
    }
    for (const resultsFolder& f : folders) {
        benchClean(o, f, f.binary ? "binary" : "text", log, v);
        if (!o.keep) fs::remove_all(f.folder);
    }
    benchConfidence(o, log, v);
    if (!o.extremesOnly) benchWalk(o, log, v);
    std::printf("Peak resident memory bound: %.0f MiB for every command, %.0f MiB more for -spectral.\n", memoryLimitMiB,
                spectralAllowanceMiB);
    if (!o.keep) fs::remove_all(o.dir);
    if (!v.ok)
        std::printf("Some targets were MISSED or a command failed (see above).\n");
    else
        std::printf("%s\n", o.smoke ? "Every command ran within the memory bound." : "All targets met.");
    return v.ok ? 0 : 1;
}
