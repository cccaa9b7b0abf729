// Case names in JSON and XML: whatever bytes they hold, the text parses.
#include <gtest/gtest.h>

#include "output/markupText.h"

namespace kelva {
namespace {

TEST(markupText, escapesMarkupAndReplacesWhatTheFormatCannotHold) {
    struct row {
        std::string name;
        std::string json;
        std::string xml;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const std::vector<row> rows = {
        {"cable1", "\"cable1\"", "cable1"},
        {"a\"b\\c<&>", "\"a\\\"b\\\\c<&>\"", "a&quot;b\\c&lt;&amp;&gt;"},
        {std::string("a\x01\x1f\tb", 5), "\"a\\u0001\\u001f\\u0009b\"", "a" + fffd + fffd + "\tb"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},  // well-formed UTF-8 stays
        {"a\xFF" "b", "\"a" + fffd + "b\"", "a" + fffd + "b"},
        {"\xC0\xAF", "\"" + fffd + fffd + "\"", fffd + fffd},            // overlong '/'
        {"\xED\xA0\x80", "\"" + fffd + fffd + fffd + "\"", fffd + fffd + fffd},  // a surrogate
        {"\xE2\x82", "\"" + fffd + fffd + "\"", fffd + fffd},             // cut short
        {"\xEF\xBF\xBE", "\"\xEF\xBF\xBE\"", fffd},                      // U+FFFE: no XML character
    };
    for (const row& r : rows) {
        EXPECT_EQ(markupText::json(r.name), r.json) << r.name;
        EXPECT_EQ(markupText::xml(r.name), r.xml) << r.name;
    }
}

}  // namespace
}  // namespace kelva
