// Finishing a cleaning that was stopped while it replaced the files: only
// what the journal records counts, never the size of a file.
#include <gtest/gtest.h>

#include <filesystem>

#include "results/checksum.h"
#include "results/cleaningJournal.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::runInChild;
using test::tempFolder;
using test::writeText;

// Two files, a.dat and time.dat, whose repaired copies are staged; the journal lists both.
class journalFolder : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [name, original, repaired] : files) {
            writeText(m_folder.file(name), original);
            writeText(m_folder.file("tmp_" + name), repaired);
            std::uint64_t sum = 0;
            ASSERT_TRUE(checksum::ofFile(m_folder.file("tmp_" + name), sum));
            m_entries.push_back({name, original.size(), repaired.size(), sum});
        }
    }
    void writeJournal() {
        std::string reason;
        ASSERT_TRUE(cleaningJournal::write(m_folder.str(), m_entries, reason)) << reason;
    }
    std::string journal() const { return cleaningJournal::pathIn(m_folder.str()); }

    struct file {
        std::string name, original, repaired;
    };
    const std::vector<file> files = {{"a.dat", "0 a\n1 b\n2 c\n1 d\n", "0 a\n1 d\n"},
                                     {"time.dat", "0\n1\n2\n1\n", "0\n1\n"}};
    tempFolder m_folder;
    std::vector<cleaningJournal::entry> m_entries;
};

TEST_F(journalFolder, finishesTheReplacementsThatWait) {
    writeJournal();
    // Stopped after the first replacement.
    fs::rename(m_folder.file("tmp_a.dat"), m_folder.file("a.dat"));
    const test::runResult run = runInChild([&] {
        if (cleaningJournal::finish(m_folder.str()) != cleaningJournal::outcome::finished) std::exit(3);
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "Finishing the interrupted cleaning recorded in " + journal() + " ...\n");
    for (const file& f : files) EXPECT_EQ(readText(m_folder.file(f.name)), f.repaired) << f.name;
    EXPECT_FALSE(fs::exists(journal()));
    EXPECT_FALSE(fs::exists(m_folder.file("tmp_time.dat")));
}

// A file of the repaired size that is not the repaired copy (a record file
// that lags behind) is never taken as replaced.
TEST_F(journalFolder, fileOfTheRepairedSizeWithOtherBytesIsNotTakenAsReplaced) {
    writeJournal();
    writeText(m_folder.file("a.dat"), "0 a\n1 x\n");  // the size of the repaired copy
    fs::remove(m_folder.file("tmp_a.dat"));
    const test::runResult run = runInChild([&] {
        if (cleaningJournal::finish(m_folder.str()) != cleaningJournal::outcome::failed) std::exit(3);
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "Finishing the interrupted cleaning recorded in " + journal() +
                              " ...\nFATAL ERROR: Could not finish the interrupted cleaning recorded in " + journal() +
                              ": neither " + m_folder.file("a.dat") + " nor " + m_folder.file("tmp_a.dat") +
                              " holds the repaired copy it lists. The journal is kept; no further file was changed.\n");
    EXPECT_EQ(readText(m_folder.file("a.dat")), "0 a\n1 x\n");
    EXPECT_EQ(readText(m_folder.file("time.dat")), files[1].original);
    EXPECT_TRUE(fs::exists(journal()));
}

// A journal cut short was being written when the cleaning stopped, before any replacement.
TEST_F(journalFolder, journalCutShortIsRemoved) {
    writeJournal();
    const std::string text = readText(journal());
    writeText(journal(), text.substr(0, text.size() - 4));
    const test::runResult run = runInChild([&] {
        if (cleaningJournal::finish(m_folder.str()) != cleaningJournal::outcome::none) std::exit(3);
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "WARNING: Removed " + journal() +
                              ", the journal of a cleaning interrupted before it replaced any file.\n");
    EXPECT_FALSE(fs::exists(journal()));
    for (const file& f : files) EXPECT_EQ(readText(m_folder.file(f.name)), f.original) << f.name;
}

TEST_F(journalFolder, noJournalNothingToFinish) {
    EXPECT_EQ(cleaningJournal::finish(m_folder.str()), cleaningJournal::outcome::none);
    for (const file& f : files) EXPECT_EQ(readText(m_folder.file(f.name)), f.original) << f.name;
    // An existing journal is never overwritten.
    writeJournal();
    std::string reason;
    EXPECT_FALSE(cleaningJournal::write(m_folder.str(), m_entries, reason));
    EXPECT_NE(reason.find("could not create the journal"), std::string::npos) << reason;
}

TEST(checksum, isTheSameHoweverTheBytesAreCut) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7 + i / 13);
    checksum whole;
    whole.add(bytes.data(), bytes.size());
    checksum pieces;
    for (std::size_t at = 0, n = 1; at < bytes.size(); at += n, n = n % 11 + 1)
        pieces.add(bytes.data() + at, std::min(n, bytes.size() - at));
    EXPECT_EQ(pieces.value(), whole.value());
    EXPECT_EQ(pieces.size(), bytes.size());
    // One changed byte, or one byte more, changes it.
    std::string changed = bytes;
    changed[500] ^= 1;
    checksum other;
    other.add(changed.data(), changed.size());
    EXPECT_NE(other.value(), whole.value());
    // Words that trade places, whether summed side by side or in one lane.
    for (const std::size_t distance : {8u, 32u}) {
        std::string swapped = bytes;
        std::swap_ranges(swapped.begin() + 64, swapped.begin() + 72, swapped.begin() + 64 + distance);
        checksum traded;
        traded.add(swapped.data(), swapped.size());
        EXPECT_NE(traded.value(), whole.value()) << distance;
    }
    checksum longer;
    longer.add(bytes.data(), bytes.size());
    longer.add("", 0);
    longer.add("\0", 1);
    EXPECT_NE(longer.value(), whole.value());
}

}  // namespace
}  // namespace kelva
