// The arguments of one call, walked once from the one after the target (the
// results folder or campaign file): every known option with its value, and
// the arguments that are no known option. The argument after an option that
// takes a value is that value, even when it starts with a dash.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "options/optionSpelling.h"

namespace kelva {

class argumentList {
public:
    argumentList(int argc, char** argv, const std::vector<optionSpelling>& known);

    // A value option given as the last argument has no value, and one given
    // twice would leave the run to guess which value was meant: either ends
    // the run with a message naming it (exit code 1).
    void requireValues() const;

    // The first argument: the results folder or campaign file; "" when none.
    const std::string& target() const { return m_target; }
    // Whether the option is given, under its name or its alias.
    bool has(const std::string& name) const;
    // The value after the first occurrence of the option; nothing when absent.
    std::optional<std::string> value(const std::string& name) const;
    // The value after every occurrence, in the order given.
    std::vector<std::string> values(const std::string& name) const;
    // The arguments that are no known option and no value, in the order given.
    const std::vector<std::string>& unknown() const { return m_unknown; }
    // Every argument after the target, as given.
    const std::vector<std::string>& arguments() const { return m_arguments; }
    // --help or -h anywhere after the program name, the target's place included.
    bool helpAsked() const { return m_help; }

private:
    struct given {
        std::string name;  // the option's name, whichever spelling was given
        std::string value;
    };

    std::string m_target;
    std::vector<given> m_given;
    std::vector<std::string> m_unknown;
    std::vector<std::string> m_arguments;
    bool m_help = false;
    std::string m_withoutValue;  // the value option given last, if any
    std::string m_repeated;      // the first value option given twice that may not be, if any
};

}  // namespace kelva
