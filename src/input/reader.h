// The one case reader of a run: opens <folder>/setup.txt, decides whether the
// stored results are binary or text, and answers every keyed lookup of the
// case. The result-file helpers (opening, positioning and reading the stored
// records) are defined with the result-file code in src/results.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kelva {

class timeIndex;

class reader {
public:
    explicit reader(const std::string& folder);
    ~reader();
    reader(const reader&) = delete;
    reader& operator=(const reader&) = delete;

    std::string& outputname() { return m_outputName; }
    std::string& sourcename() { return m_sourceName; }
    bool& oldResults() { return m_oldResults; }

    // Whether modal and derived result files hold raw binary records.
    static bool binaryOutput;

    static bool findFlag(const std::string& flag, int argc, char** argv, int& index);

    // Keyed lookups; callers pass m_input. None of them prints anything.
    static int read(std::istream& in, const std::string& key, const int& defaultValue);
    static bool read(std::istream& in, const std::string& key, int& out);
    static double read(std::istream& in, const std::string& key, const double& defaultValue);
    static bool read(std::istream& in, const std::string& key, double& out);
    static bool read(std::istream& in, const std::string& key, std::string& out);
    static std::string read(std::istream& in, const std::string& key, const std::string& defaultValue);
    static std::string read(std::istream& in, const std::string& key, const char* defaultValue);
    static bool read(std::istream& in, const std::string& key, std::vector<int>& out);
    static bool read(std::istream& in, const std::string& key, std::vector<double>& out);
    static std::vector<double> read(std::istream& in, const std::string& key, const std::vector<double>& defaultValue);
    static bool read(std::istream& in, const std::string& key, std::vector<double>& out,
                     const std::vector<double>& defaultValue);

    std::vector<std::string> getKeys(const std::string& prefix);

    // Required number: key, else alternative, else the missing-key report naming key.
    template <class T>
    T mustRead(const std::string& key, std::string alternative);

    // Whether a key (or its template alternative) is present in the case.
    bool has(const std::string& key);

    // ---- result-file helpers (src/results) ----
    static void readDoubles(std::istream& stream, int n, double* values);
    static bool skipForward(std::istream& stream, int n);
    static int findStartTimeLine(std::istream& stream, const double& time, const double& tolerance);
    static int readMeshSize(std::istream& stream, int n, int& modes);
    // Opens time.dat and gives the record of time; index is built from the
    // file on the way, for the caller to keep.
    int openTimeFile(std::fstream& stream, char mode, const double& time, timeIndex& index);
    int openTimeFile(std::fstream& stream, char mode, const double& time);
    std::string openFile(std::fstream& stream, const std::string& name, char mode, int n);
    void openBinFile(std::fstream& stream, const std::string& name, char mode, int n);
    static bool checkCausality(std::istream& timeStream, std::vector<bool>& keep);

    // The case text, with CRLF line ends read as LF. Failed when setup.txt
    // could not be opened, so that every lookup finds nothing.
    std::istringstream m_input;

private:
    std::string m_inputName;
    std::string m_outputName;
    std::string m_sourceName;
    bool m_oldResults = true;
};

template <>
double reader::mustRead<double>(const std::string& key, std::string alternative);

}  // namespace kelva
