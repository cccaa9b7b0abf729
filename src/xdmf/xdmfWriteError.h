// A file of the XDMF series that could not be written. Thrown rather than
// reported where it happens, because the series is written on a thread of
// its own: the guard reports it, with the usual fatal message, once that
// thread has stopped. what() is that message, one line naming the file and
// the reason.
#pragma once

#include <string>

#include "input/fatalFailure.h"

namespace kelva {

class xdmfWriteError : public fatalFailure {
public:
    xdmfWriteError(const std::string& path, const std::string& reason)
        : fatalFailure("FATAL ERROR: Could not write " + path + ": " + reason) {}
};

}  // namespace kelva
