#include "frontend/commandLine.h"

#include "input/printer.h"
#include "input/reader.h"

namespace kelva {

namespace {

void missingValue(const std::string& flag) {
    printer::fatalMessage("FATAL ERROR: The flag " + flag + " expects a value after it.");
}

}  // namespace

bool findFlagValue(const std::string& flag, int argc, char** argv, std::string& value) {
    int index = argc;
    if (!reader::findFlag(flag, argc, argv, index)) return false;
    if (index + 1 >= argc) missingValue(flag);
    value = argv[index + 1];
    return true;
}

std::vector<std::string> findFlagValues(const std::string& flag, int argc, char** argv) {
    std::vector<std::string> values;
    for (int i = 0; i < argc; ++i) {
        if (flag != argv[i]) continue;
        if (i + 1 >= argc) missingValue(flag);
        values.emplace_back(argv[++i]);
    }
    return values;
}

}  // namespace kelva
