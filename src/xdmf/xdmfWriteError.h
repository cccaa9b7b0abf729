// A file of the XDMF series that could not be written. Thrown rather than
// reported where it happens, because the series is written on a thread of
// its own: the command reports it, with the usual fatal message, once that
// thread has stopped. what() is that message, one line naming the file and
// the reason.
#pragma once

#include <stdexcept>
#include <string>

namespace kelva {

class xdmfWriteError : public std::runtime_error {
public:
    xdmfWriteError(const std::string& path, const std::string& reason)
        : std::runtime_error("FATAL ERROR: Could not write " + path + ": " + reason) {}
};

}  // namespace kelva
