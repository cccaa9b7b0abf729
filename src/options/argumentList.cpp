/*
 * Takes argv[1] as the target and walks the remaining arguments once, left to right, matching each
 * one against the known spellings. A match is stored in m_given under the option's name, so has,
 * value and values find it whichever spelling was typed; anything else goes to m_unknown. A
 * missing or repeated value is only recorded during the walk and is reported later by
 * requireValues.
 */
#include "options/argumentList.h"

#include <string_view>

#include "input/printer.h"

namespace kelva {

namespace {

// Empty aliases are skipped, since otherwise an empty argument would match every option that has
// no alias; the first match in the list's order is returned.
const optionSpelling* spelledAs(std::string_view argument, const std::vector<optionSpelling>& known) {
    for (const optionSpelling& o : known)
        if (argument == o.name || (*o.alias != '\0' && argument == o.alias)) return &o;
    return nullptr;
}

bool isHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }

}  // namespace

argumentList::argumentList(int argc, char** argv, const std::vector<optionSpelling>& known) {
    // argv[0] is the program; argv[1] becomes the target whatever it holds and is never looked up
    // as an option.
    if (argc > 1) {
        m_target = argv[1];
        m_help = isHelp(m_target);
    }
    for (int i = 2; i < argc; ++i) {
        m_arguments.emplace_back(argv[i]);
        const optionSpelling* o = spelledAs(argv[i], known);
        if (o == nullptr) {
            m_unknown.emplace_back(argv[i]);
            continue;
        }
        m_help = m_help || isHelp(argv[i]);
        // An option with an empty value spelling is a flag: it is stored with an empty value and
        // takes no next argument.
        if (*o->value == '\0') {
            m_given.push_back({o->name, ""});
            continue;
        }
        // A value option in last place records its name and ends the walk, to be reported by
        // requireValues.
        if (i + 1 >= argc) {
            m_withoutValue = o->name;
            break;
        }
        // Checked before the push, so has sees only earlier occurrences; only the first repeated
        // option is kept.
        if (!o->repeats && m_repeated.empty() && has(o->name)) m_repeated = o->name;
        // The next argument is taken whatever it is, so in "-tn -diameter" the text -diameter
        // becomes the curve and is neither matched nor put in m_unknown.
        m_given.push_back({o->name, argv[++i]});
        m_arguments.emplace_back(argv[i]);
    }
}

void argumentList::requireValues() const {
    if (!m_withoutValue.empty())
        printer::fatalMessage("FATAL ERROR: The flag " + m_withoutValue + " expects a value after it.");
    if (!m_repeated.empty())
        printer::fatalMessage("FATAL ERROR: The flag " + m_repeated + " is given more than once; give it once.");
}

bool argumentList::has(const std::string& name) const {
    for (const given& g : m_given)
        if (name == g.name) return true;
    return false;
}

// Returns at the first match, so for a repeated option the earliest value wins.
std::optional<std::string> argumentList::value(const std::string& name) const {
    for (const given& g : m_given)
        if (name == g.name) return g.value;
    return std::nullopt;
}

std::vector<std::string> argumentList::values(const std::string& name) const {
    std::vector<std::string> found;
    for (const given& g : m_given)
        if (name == g.name) found.push_back(g.value);
    return found;
}

}  // namespace kelva
