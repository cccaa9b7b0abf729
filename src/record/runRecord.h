// The record of one run, run.json: the program's version and the commit it
// was built from, the command line, the start and end (UTC), the options as
// resolved, the inputs with their sizes and SHA-256 (record files: size and
// modification time), every output written with its SHA-256, the warnings
// given and the design check's rows. It is written last, through the one
// writer, by every run that wrote into a results folder's processed/ (and
// lies there), and by every campaign merge (in its output folder); a run
// that ends on a fatal error writes none. The outputs come from the writer,
// the warnings from the console, the rest from the commands' notes below.
#pragma once

#include <string>
#include <vector>

#include "design/designCheck.h"

namespace kelva {

class runOptions;

class runRecord {
public:
    // At the start of the run: its time and command line; the console's
    // warnings are kept from now on.
    static void start(int argc, char** argv);
    // The rows of the design check made in this run.
    static void noteCheck(const std::vector<designCheck::row>& rows);
    // A campaign merged: its record goes into the output folder and lists
    // the cases' results folders among its inputs.
    static void noteCampaign(const std::string& outputFolder, const std::vector<std::string>& caseFolders);
    // The warnings given so far, in order.
    static std::vector<std::string> warnings();
    // Writes run.json where the run belongs, if anywhere; returns its path or "".
    static std::string finish(const runOptions& options, int exitCode);
};

}  // namespace kelva
