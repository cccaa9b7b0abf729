// Console reporting: the fixed frames of fatal input errors, the two table-row
// printers of the result tables, and the repair of result files whose time
// series is not causal (defined with the result-file code).
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace kelva {

class printer {
public:
    [[noreturn]] static void fatalExit();
    [[noreturn]] static void fatalError(const std::string& message);
    [[noreturn]] static void fatalNotFound(const std::string& key, const std::string& example);
    static void fatalCheckSize(int found, int expected, const std::string& name);

    // Unframed fatal report: the text and an end of line, then exit code 1.
    [[noreturn]] static void fatalMessage(const std::string& text);
    // The one way a run ends on a fault: the text as it stands on standard
    // output, then endProcess(code). Every fatal report ends here.
    [[noreturn]] static void fatal(const std::string& text, int code);

    // Every fatal report ends the process here. A harness that must outlive
    // fatal reports (the fuzz targets) installs a handler that throws; when
    // the handler returns, or none is installed, the process ends with code.
    using exitHandler = void (*)(int code);
    static void setExitHandler(exitHandler handler);
    // Work that must stop before the process ends (a thread still writing a
    // file, which the exit would pull the library from under): run once, by
    // endProcess, before the exit handler. An empty function removes it.
    static void setStopHandler(std::function<void()> handler);
    [[noreturn]] static void endProcess(int code);

    static void printMatrix(std::ostream& out, const int& rows, const int& cols, const double* values);
    static void printMatrix(std::ostream& out, const int& rows, const int& cols, const std::vector<double>& values);
    static void printLine(std::ostream& out, const int& n, const double& time, const double& scale,
                          const double* values);

    // Result-file repair (src/results). Each returns false, after reporting the
    // file on standard output, when the repair could not be completed; the
    // original file is then left untouched. A file that already holds exactly
    // the kept records is left as it is. While a repairBatch is open the
    // repaired copy replaces the original only when the batch commits.
    static bool makeCausal(const std::string& fileName, const std::string& folder, const std::vector<bool>& keep);
    static bool makeBinCausal(const std::string& fileName, const std::string& folder, int n,
                              const std::vector<bool>& keep, const std::vector<int>& sizes);
};

}  // namespace kelva
