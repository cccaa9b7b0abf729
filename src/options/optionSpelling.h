// How one option of the command line is written and what the help says of it.
#pragma once

namespace kelva {

struct optionSpelling {
    const char* name;     // e.g. "-print"
    const char* alias;    // a shorter spelling, or "" when there is none
    const char* value;    // what follows the option, or "" when nothing does
    const char* meaning;  // one line for the help
    bool repeats = false; // may be given more than once (a value per cable); else a repeat is refused
};

}  // namespace kelva
