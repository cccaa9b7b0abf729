#include "results/textNumbers.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace kelva {

namespace {

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The span of one number as the stream extraction delimits it, from its sign
// on; valid when it converts (a digit in the mantissa, and in the exponent
// when there is one).
struct numberSpan {
    const char* first;
    const char* mantissaEnd;  // the exponent mark, or end
    const char* end;
    bool valid;
};

numberSpan spanAt(const char* p, const char* last) {
    numberSpan s{p, p, p, false};
    if (p != last && (*p == '+' || *p == '-')) ++p;
    bool digits = false;
    bool point = false;
    for (; p != last; ++p) {
        if (isDigit(*p))
            digits = true;
        else if (*p == '.' && !point)
            point = true;
        else
            break;
    }
    s.mantissaEnd = p;
    s.valid = digits;
    if (digits && p != last && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != last && (*p == '+' || *p == '-')) ++p;
        const char* exponentDigits = p;
        while (p != last && isDigit(*p)) ++p;
        s.valid = p != exponentDigits;
    }
    s.end = p;
    return s;
}

// Whether a number that from_chars found out of range is too large for a
// double (its magnitude is at least 1) rather than too small for a denormal.
bool beyondLargest(const numberSpan& s) {
    const char* p = s.first;
    if (*p == '+' || *p == '-') ++p;
    while (p != s.mantissaEnd && *p == '0') ++p;
    long long order = -1;  // decimal order of the leading significant digit
    if (p != s.mantissaEnd && isDigit(*p)) {
        while (p != s.mantissaEnd && isDigit(*p)) {
            ++p;
            ++order;
        }
    } else if (p != s.mantissaEnd) {  // the decimal point: count the zeros after it
        for (++p; p != s.mantissaEnd && *p == '0'; ++p) --order;
    }
    long long exponent = 0;
    const char* e = s.mantissaEnd;
    if (e != s.end) {
        ++e;
        const bool negative = *e == '-';
        if (*e == '+' || *e == '-') ++e;
        constexpr long long cap = 1LL << 40;  // far beyond any order a double reaches
        for (; e != s.end && exponent < cap; ++e) exponent = 10 * exponent + (*e - '0');
        if (negative) exponent = -exponent;
    }
    return order + exponent >= 0;
}

}  // namespace

bool textNumbers::read(double& x) {
    if (m_failed) return false;
    while (m_next != m_end && isBlank(*m_next)) ++m_next;
    if (m_next == m_end) {
        m_failed = true;
        return false;
    }
    // The common case in one conversion: a number that starts with a digit
    // or a point after its sign, converts, and is not followed by an exponent
    // mark that from_chars left out ("1e", "1e+"), ends where the stream
    // extraction ends it. from_chars takes no leading '+'.
    const bool hasSign = *m_next == '+' || *m_next == '-';
    const char* body = m_next + (hasSign ? 1 : 0);
    if (body != m_end && (isDigit(*body) || *body == '.')) {
        const auto [end, ec] = std::from_chars(*m_next == '+' ? body : m_next, m_end, x);
        if (ec == std::errc() && (end == m_end || (*end != 'e' && *end != 'E'))) {
            m_next = end;
            return true;
        }
    }
    return readAwkward(x);
}

bool textNumbers::readAwkward(double& x) {
    const numberSpan s = spanAt(m_next, m_end);
    m_next = s.end;
    if (!s.valid) {
        x = 0.0;
        m_failed = true;
        return false;
    }
    const char* from = *s.first == '+' ? s.first + 1 : s.first;
    const auto result = std::from_chars(from, s.end, x);
    if (result.ec == std::errc()) return true;
    // Out of range: the stream extraction stores the largest double and
    // fails, or takes the signed zero of an underflow.
    const bool negative = *s.first == '-';
    if (beyondLargest(s)) {
        x = negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
        m_failed = true;
        return false;
    }
    x = negative ? -0.0 : 0.0;
    return true;
}

bool textNumbers::read(int n, double* out) {
    for (int i = 0; i < n; ++i)
        if (!read(out[i])) return false;
    return true;
}

bool textNumbers::holdsAnother() const {
    textNumbers rest = *this;
    double x = 0.0;
    return rest.read(x);
}

}  // namespace kelva
