// report.html of a results folder, written by every run of a statistics
// command into processed/ beside the files it reports on: the header (what
// was read, with SHA-256), the run's warnings, the design check first when
// it was asked for (each row with the warnings that name its line), then
// each command's tables and graphs in the order the commands run. It is
// made from the files this run wrote, so it never shows a table left from
// an earlier run.
#pragma once

#include <string>
#include <vector>

namespace kelva {

class runOptions;

class folderReport {
public:
    // written: the files this run put in place; warnings: those it gave.
    folderReport(const runOptions& options, std::vector<std::string> written, std::vector<std::string> warnings);

    std::string html() const;
    // Writes <folder>/processed/report.html.
    void write() const;
    // The report of this run so far: of the files it wrote and the warnings it gave.
    static void writeFor(const runOptions& options);

private:
    std::string checkSection() const;
    std::string commandSection(const std::string& title, const std::string& ends, const std::string& table,
                               const std::string& graph, int& graphs) const;
    // The table of a file this run wrote, as HTML; "" when it wrote none.
    std::string tableOf(const std::string& name, const std::string& id, bool withNotes = false) const;
    bool wrote(const std::string& name) const;

    const runOptions& m_options;
    std::string m_processed;
    std::vector<std::string> m_written;  // names in processed/
    std::vector<std::string> m_warnings;
};

}  // namespace kelva
