// A campaign written for one test: results folders of a straight cable whose
// strain is uniform in every record (so the tension EA * strain is the same
// at every point and has a closed form), a campaign file naming them, and
// runs of the built program on it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/commandCase.h"

namespace kelva::test {

class campaignCase {
public:
    // A results folder <dir>/<name> whose record k holds strains[k] at times[k].
    void addFolder(const std::string& name, const std::vector<double>& times, const std::vector<double>& strains) {
        resultsFolder f;
        f.folder = dir.file(name);
        std::filesystem::create_directories(f.folder);
        f.times = times;
        f.cables[0].mesh = std::vector<storedElement>(2, storedElement{2, 0, 0});
        f.modal = strainPerRecord(f, strains);
        writeResults(f);
    }

    void writeCampaign(const std::string& text) const { writeText(campaignFile(), text); }
    std::string campaignFile() const { return dir.file("camp.txt"); }
    std::string output(const std::string& name) const { return dir.file("camp_campaign/" + name); }

    runResult run(std::vector<std::string> options) const {
        options.insert(options.begin(), {campaignFile(), "-campaign"});
        return runProgram(options);
    }

    tempFolder dir{"kelva_campaign"};
};

// Every regular file directly in folder, by name, with its content.
inline std::vector<std::pair<std::string, std::string>> filesIn(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file()) files.emplace_back(e.path().filename().string(), readText(e.path().string()));
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace kelva::test
