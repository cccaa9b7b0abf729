#include "campaign/caseFingerprint.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <vector>

#include "campaign/campaignFile.h"

namespace kelva {

namespace {

namespace fs = std::filesystem;

// Size and modification time in nanoseconds; a copy or a rewrite of the
// records changes at least one of them.
std::string stamp(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return "unreadable";
    std::ostringstream out;
    out << info.st_size << ' ' << info.st_mtim.tv_sec << '.' << info.st_mtim.tv_nsec;
    return out.str();
}

}  // namespace

std::string caseFingerprint::of(const campaignCase& c, const std::string& options) {
    const fs::path folder = fs::absolute(c.folder).lexically_normal();
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, error))
        if (e.is_regular_file(error)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::ostringstream out;
    out << "program kelvaPost " << KELVA_VERSION << "\nfolder " << folder.string() << "\noptions" << options << "\n";
    for (const std::string& name : names) out << "file " << name << ' ' << stamp(folder / name) << "\n";
    return out.str();
}

}  // namespace kelva
