// What both HTML reports (a results folder's and a campaign's) are made of:
// one style, the header a reader needs to trust the page (program version
// and commit, date, what was read and the SHA-256 of its inputs), tables of
// escaped cells with tensions in kN and "–" where a value does not apply,
// and SVG graphs inlined with ids of their own. A page stays
// self-contained: no scripts, no links out.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kelva {

class reportPage {
public:
    // The page's start up to <body> and its <h1>, and its end.
    static std::string open(const std::string& title);
    static std::string close();

    // A file read and its SHA-256, for the header.
    struct input {
        std::string name;
        std::string sha256;
    };
    // The table with id "recordTable": version, commit, date (UTC), what the
    // page reports on, then each input with its SHA-256.
    static std::string header(const std::string& subject, const std::vector<input>& inputs);

    static std::string head(const std::vector<std::string>& cells);
    static std::string row(const std::vector<std::string>& cells);
    static std::string escaped(const std::string& text);
    // A figure as a table shows it: "–" for NaN, else up to 6 significant digits.
    static std::string number(double x);
    // A tension given in N, shown in kN with 4 significant digits ("–" for NaN).
    static std::string kiloNewtons(double newtons);

    // The svg element alone (an XML declaration has no place inside HTML),
    // its ids prefixed with the graph's number: ids must be unique on a page.
    static std::string inlineSvg(const std::string& svg, int graph);
};

}  // namespace kelva
