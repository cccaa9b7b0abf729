#include "frontend/commandLine.h"

#include "input/printer.h"
#include "input/reader.h"

namespace kelva {

bool findFlagValue(const std::string& flag, int argc, char** argv, std::string& value) {
    int index = argc;
    if (!reader::findFlag(flag, argc, argv, index)) return false;
    if (index + 1 >= argc) printer::fatalMessage("FATAL ERROR: The flag " + flag + " expects a value after it.");
    value = argv[index + 1];
    return true;
}

}  // namespace kelva
