// A fault that ends the run with a complete message of its own (a line
// starting "FATAL ERROR"), thrown where ending the process on the spot is not
// safe (on a writer thread, or between the calls of a library) and reported,
// as it stands, by the one guard around every command.
#pragma once

#include <stdexcept>
#include <string>

namespace kelva {

class fatalFailure : public std::runtime_error {
public:
    explicit fatalFailure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kelva
