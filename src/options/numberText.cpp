/*
 * Parses option text in two steps: withoutPlus and plainDecimal screen the text, then
 * std::from_chars reads it, and the result counts only when the whole text was consumed. positive
 * and wholeFrom add range checks on top and end the run through refuse, which prints the one
 * message form.
 */
#include "options/numberText.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "input/printer.h"

namespace kelva {

namespace {

// from_chars takes no leading '+'; a user may well write one.
std::string_view withoutPlus(std::string_view text) {
    // "+5" becomes "5"; "+-5", "++5" and a lone "+" keep their plus, so from_chars refuses them.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

// from_chars would also take "inf", "nan" and their spellings: no plain number has a letter but the exponent's.
bool plainDecimal(std::string_view text) {
    // Signs may appear anywhere at this stage; from_chars and the end check then refuse misplaced
    // ones, such as in "1-2".
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return false;
    return true;
}

}  // namespace

std::optional<double> numberText::decimal(std::string_view text) {
    text = withoutPlus(text);
    if (text.empty() || !plainDecimal(text)) return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "1e999" fails with an out-of-range error; "1.2.3" is read as "1.2" and fails the end check.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<long long> numberText::whole(std::string_view text) {
    text = withoutPlus(text);
    long long value = 0;
    // Integer parsing takes no '.', so "12.5" stops at the point and fails the end check; a value
    // beyond long long gives an out-of-range error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

double numberText::positive(const std::string& flag, const std::string& text, const std::string& unit) {
    const std::optional<double> x = decimal(text);
    if (!x || *x <= 0.0) refuse(flag, "a positive number (" + unit + ")", text);
    return *x;
}

int numberText::wholeFrom(const std::string& flag, const std::string& text, int least) {
    const std::optional<long long> n = whole(text);
    // The value is compared as a long long before the cast, so 3000000000 is refused instead of
    // wrapping.
    if (!n || *n < least || *n > INT_MAX) refuse(flag, "a whole number of at least " + std::to_string(least), text);
    return static_cast<int>(*n);
}

void numberText::refuse(const std::string& flag, const std::string& expected, const std::string& text) {
    printer::fatalMessage("FATAL ERROR: The flag " + flag + " expects " + expected + "; found: " + text);
}

}  // namespace kelva
