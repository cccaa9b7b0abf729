// What a results folder is: a folder holding the stored case setup.txt and
// the stored times time.dat as regular files (and, once read, at least one
// time). Every command and the campaign file's check go by this one
// definition.
#pragma once

#include <string>

namespace kelva {

class resultsFolder {
public:
    // Why folder is no results folder, judged without opening any file, or ""
    // when it may be one. Something other than a file under the name of
    // setup.txt or time.dat (a FIFO would hang the reads) ends the run naming it.
    static std::string problem(const std::string& folder);
    // Ends the run with problem's answer unless it is "".
    static void require(const std::string& folder);
    // "FATAL ERROR: "<folder>" is not a results folder: <why> Exiting kelvaPost.x", exit code 1.
    [[noreturn]] static void reportNot(const std::string& folder, const std::string& why);
};

}  // namespace kelva
