// A file of the XDMF series that could not be written. Thrown rather than
// reported where it happens, because the series is written on a thread of
// its own: the guard reports it, with the usual fatal message, once that
// thread has stopped.
#pragma once

#include <string>

#include "input/fatalFailure.h"

namespace kelva {

class xdmfWriteError : public fatalFailure {
public:
    explicit xdmfWriteError(const std::string& path) : fatalFailure("FATAL ERROR: Could not write " + path) {}
};

}  // namespace kelva
