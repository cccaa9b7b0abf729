/*
 * Tests the numberText readers: decimal and whole accept only text that is entirely one number,
 * returning an empty optional otherwise, with decimal also refusing non-finite results and whole
 * refusing values outside long long. wholeFrom and positive check a flag's text and, on refusal,
 * end the process with exit code 1 and one message that names the flag, the expected bound or
 * unit, and the text found. Each refusing call is run in a child process so that the test itself
 * survives.
 */
#include "options/numberText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/testSupport.h"

namespace kelva {
namespace {

TEST(numberText, readsOnlyWholeFiniteDecimalNumbers) {
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"1", 1.0},       {"+2.5", 2.5},  {"-3e-2", -0.03}, {"1E3", 1000.0}, {".5", 0.5},
        {"2x", {}},       {"0x10", {}},   {"1e999", {}},    {"inf", {}},     {"nan", {}},
        {"", {}},         {" 1", {}},     {"1 ", {}},       {"+-1", {}},     {"1,5", {}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(numberText::decimal(text), expected) << text;
}

TEST(numberText, readsOnlyWholeWholeNumbers) {
    const std::vector<std::pair<std::string, std::optional<long long>>> cases = {
        {"12", 12}, {"+3", 3}, {"-4", -4}, {"2x", {}}, {"2.0", {}}, {"1e3", {}}, {"", {}}, {"99999999999999999999", {}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(numberText::whole(text), expected) << text;
}

// Every option's number is refused in one message form that names the flag and the text.
TEST(numberText, refusesWithOneMessageForm) {
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { numberText::wholeFrom("-j", "2x", 1); }, "FATAL ERROR: The flag -j expects a whole number of at least 1; found: 2x\n"},
        {[] { numberText::wholeFrom("-j", "0", 1); }, "FATAL ERROR: The flag -j expects a whole number of at least 1; found: 0\n"},
        {[] { numberText::wholeFrom("-case", "3000000000", 0); },
         "FATAL ERROR: The flag -case expects a whole number of at least 0; found: 3000000000\n"},
        {[] { numberText::positive("-diameter", "1x", "m"); }, "FATAL ERROR: The flag -diameter expects a positive number (m); found: 1x\n"},
        {[] { numberText::positive("-area", "0x10", "m^2"); }, "FATAL ERROR: The flag -area expects a positive number (m^2); found: 0x10\n"},
    };
    for (const auto& [call, message] : cases) {
        const auto result = test::runInChild(call);
        EXPECT_EQ(result.exitCode, 1) << message;
        EXPECT_EQ(result.output, message);
    }
}

}  // namespace
}  // namespace kelva
