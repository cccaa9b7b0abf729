// The least work that any command reading a text results folder does: read
// every modal record file of the named cables through a large buffer and
// convert every number in it with std::from_chars, nothing else. Prints the
// count and the sum of the numbers, so that no conversion can be left out.
//
// Usage: bench_parseFloor <resultsFolder> <cable>...
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

struct totals {
    long long count = 0;
    double sum = 0.0;
};

// Converts the numbers of [first, last) that end before last; returns where
// the unfinished rest starts. A number that cannot be converted counts as
// its text, skipped.
const char* convert(const char* first, const char* last, totals& t) {
    for (;;) {
        while (first != last && isBlank(*first)) ++first;
        const char* end = first;
        while (end != last && !isBlank(*end)) ++end;
        if (end == last) return first;
        const char* from = *first == '+' ? first + 1 : first;
        double x = 0.0;
        if (std::from_chars(from, end, x).ec == std::errc()) t.sum += x;
        ++t.count;
        first = end;
    }
}

bool convertFile(const std::string& path, totals& t) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    std::vector<char> buffer(std::size_t{1} << 20);
    std::size_t held = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data() + held, buffer.size() - held - 1);
        if (got <= 0) break;
        held += static_cast<std::size_t>(got);
        const char* rest = convert(buffer.data(), buffer.data() + held, t);
        held = static_cast<std::size_t>(buffer.data() + held - rest);
        std::memmove(buffer.data(), rest, held);
        if (held + 1 >= buffer.size()) buffer.resize(2 * buffer.size());
    }
    buffer[held] = '\n';
    convert(buffer.data(), buffer.data() + held + 1, t);
    ::close(fd);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <resultsFolder> <cable>...\n", argv[0]);
        return 2;
    }
    totals t;
    for (int i = 2; i < argc; ++i) {
        const std::string path = std::string(argv[1]) + "/" + argv[i] + ".dat";
        if (!convertFile(path, t)) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 2;
        }
    }
    std::printf("Converted %lld numbers, sum %.17g\n", t.count, t.sum);
    return t.count > 0 ? 0 : 1;
}
