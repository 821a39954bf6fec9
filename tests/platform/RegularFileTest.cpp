/*
 * Checks that RegularFile reads a plain file back whole and turns away other kinds of path without
 * waiting on them. Each test builds its files in a TempDir of its own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "TempDir.h"
#include "platform/RegularFile.h"

using platform::RegularFile;
using platform_test::TempDir;
namespace fs = std::filesystem;

TEST(RegularFile, ReadsARegularFileWhole) {
    TempDir folder;
    const std::string text(200 * 1024, 'x');
    folder.write("a.json", text);
    auto file = RegularFile::open(folder.path / "a.json");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), text.size());
    EXPECT_EQ(file->read_all(), text);
}

// None of these may be opened; a FIFO nobody writes to would block an ordinary open for ever.
TEST(RegularFile, RefusesWhatIsNoRegularFile) {
    TempDir folder;
    ASSERT_EQ(mkfifo((folder.path / "fifo").c_str(), 0600), 0);
    fs::create_directory(folder.path / "dir");
    // The link is tried too, because going through a link must not get round the refusal of the
    // FIFO it leads to.
    fs::create_symlink(folder.path / "fifo", folder.path / "link-to-fifo");
    // The bound covers the whole loop, so six refusals together have one second.
    const auto start = std::chrono::steady_clock::now();
    for (const fs::path& path : {folder.path / "fifo", folder.path / "dir", folder.path / "link-to-fifo",
                                 folder.path / "missing", fs::path("/dev/zero"), fs::path("/dev/null")})
        EXPECT_FALSE(RegularFile::open(path)) << path;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}
