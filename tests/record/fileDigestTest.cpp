// SHA-256 of files as sha256sum gives it, across the reader's block boundaries.
#include <gtest/gtest.h>

#include "record/fileDigest.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using namespace test;

struct knownDigest {
    std::string text;
    const char* sha256;
};

// The published test vectors; a million 'a' spans several read blocks.
const knownDigest vectors[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(fileDigest, filesAndTextsGiveThePublishedDigests) {
    tempFolder dir;
    for (const knownDigest& v : vectors) {
        writeText(dir.file("data"), v.text);
        EXPECT_EQ(fileDigest::sha256Of(dir.file("data")), v.sha256) << v.text.size() << " bytes";
        EXPECT_EQ(fileDigest::sha256OfText(v.text), v.sha256) << v.text.size() << " bytes";
    }
}

TEST(fileDigest, aFileThatCannotBeReadHasNoDigest) {
    tempFolder dir;
    EXPECT_EQ(fileDigest::sha256Of(dir.file("missing")), "");
    EXPECT_EQ(fileDigest::sha256Of(dir.str()), "") << "a folder";
}

}  // namespace
}  // namespace kelva
