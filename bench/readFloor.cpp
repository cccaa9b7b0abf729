// The least work that any walk over the stored times does: read time.dat and
// the mesh and modal record files of the named cables into memory with large
// read() calls, nothing else. Prints the bytes read and a sum over them, so
// that no read can be left out.
//
// Usage: bench_readFloor <resultsFolder> <cable>...
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::size_t chunk = std::size_t{1} << 20;

bool readFile(const std::string& path, std::vector<char>& buffer, long long& bytes, std::uint64_t& sum) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    ssize_t got = 0;
    while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) {
        bytes += got;
        // One byte a page: the data must have arrived, not be summed through.
        for (ssize_t i = 0; i < got; i += 4096) sum += static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)]);
    }
    ::close(fd);
    return got == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <resultsFolder> <cable>...\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<std::string> paths = {folder + "/time.dat"};
    for (int i = 2; i < argc; ++i) {
        paths.push_back(folder + "/" + argv[i] + "_mesh.dat");
        paths.push_back(folder + "/" + argv[i] + ".dat");
    }
    std::vector<char> buffer(chunk);
    long long bytes = 0;
    std::uint64_t sum = 0;
    for (const std::string& path : paths)
        if (!readFile(path, buffer, bytes, sum)) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
    std::printf("%lld bytes read (sum %llu)\n", bytes, static_cast<unsigned long long>(sum));
    return 0;
}
