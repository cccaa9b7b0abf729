/*
 * Creates the output folder, leaving any failure to the file writers.
 */
#include "commands/statisticsFiles.h"

#include <filesystem>

namespace kelva {

void statisticsFiles::makeFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::create_directory(folder, ignored);
}

}  // namespace kelva
