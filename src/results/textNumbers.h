// Numbers read from a piece of text exactly as a std::istream in the classic
// locale reads them with operator>> into double, but at the speed of
// std::from_chars. Text records have always been read by the stream
// extraction, so every value, and every line it accepts or rejects, stays as
// it was:
//  - white space (blank, tab, line feed, carriage return, vertical tab, form
//    feed) separates numbers;
//  - a number is an optional sign ('+' or '-'), digits with at most one
//    decimal point, and an exponent ('e' or 'E', an optional sign, digits)
//    after at least one digit; it ends at the first character that does not
//    fit, which starts the next number ("1.5.5" is 1.5 and 0.5, "1-2" is 1
//    and -2, "0x10" is 0 and then no number);
//  - text that starts no number ("inf", "nan", "+-1", ".", "1e", "1e+")
//    fails and stores 0;
//  - a number beyond the range of double fails and stores -DBL_MAX or
//    DBL_MAX; one below the smallest denormal is 0 or -0 and does not fail;
//  - only blanks left: fails and stores nothing;
//  - after a failure nothing more is read.
#pragma once

#include <string_view>

namespace kelva {

class textNumbers {
public:
    explicit textNumbers(std::string_view text) : m_next(text.data()), m_end(text.data() + text.size()) {}

    // Reads the next number into x; false when the stream extraction fails.
    bool read(double& x);

    // Reads up to n numbers into out, stopping at the first that fails.
    bool read(int n, double* out);

    // Whether one more number could be read, without reading it.
    bool holdsAnother() const;

    bool failed() const { return m_failed; }

private:
    // Any number the common case does not take, by the stream's rules.
    bool readAwkward(double& x);

    const char* m_next;
    const char* m_end;
    bool m_failed = false;
};

}  // namespace kelva
