// Command-line parsing shared by the post-processing commands: the value that
// follows a flag, and lists such as (0,0.1,0.2) or '1,4,7' given as one argument.
#pragma once

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "input/kelvaIO.h"

namespace kelva {

// False when the flag is absent. When present, value becomes the argument after
// it; a flag given as the last argument has no value and ends the run with a
// message naming the flag (exit code 1). Every flag that takes a value goes
// through here, so a missing value is reported the same way for all of them.
bool findFlagValue(const std::string& flag, int argc, char** argv, std::string& value);

// The value after every occurrence of a flag that may be repeated, in the
// order given; empty when the flag is absent. A missing value is reported as
// by findFlagValue.
std::vector<std::string> findFlagValues(const std::string& flag, int argc, char** argv);
// One option of the command line, as the help lists it.
struct commandOption {
    const char* name;     // e.g. "-print"
    const char* alias;    // a shorter spelling, or "" when there is none
    const char* value;    // what follows the option, or "" when nothing does
    const char* meaning;  // one line for the help
    bool command;         // runs a command, rather than shaping one
};

// Every option kelvaPost.x knows, in the order the help lists them.
const std::vector<commandOption>& knownOptions();

// The arguments after the results folder that are no known option and no
// value of a value flag (the argument after -times, -timeList, -dt or -var),
// in the order given.
std::vector<std::string> unknownOptions(int argc, char** argv);

// True when --help or -h stands anywhere after the program name (not as the
// value of a value flag).
bool helpAsked(int argc, char** argv);

// The numbers of a list argument. Separator characters of the input language
// (brackets, comma, semicolon, colon, quotes) and white space separate them, in
// any mix, so "0 , 0.5" keeps both times; the list ends at the first text that
// is not a number of type T.
template <class T>
std::vector<T> parseList(const std::string& text) {
    std::vector<T> values;
    std::istringstream in(text);
    while (in.peek() != std::char_traits<char>::eof()) {
        const int next = in.peek();
        if (kelvaIO::checkUnwanted(next) || std::isspace(next)) {
            in.get();
            continue;
        }
        T value{};
        if (!(in >> value)) break;
        values.push_back(value);
    }
    return values;
}

}  // namespace kelva
