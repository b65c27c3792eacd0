/*
 * Tests the folder roots, the private temporary folder and the file helpers: atomic writes,
 * bounded reads, directory creation and recursive removal. The roots are process-wide settings
 * that reset() returns to their defaults. reset() also deletes the temporary folder, which
 * temporary() makes on first use. One test forks a child to check that a normal exit leaves no
 * temporary folder behind.
 */
#include "kit/base/paths.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void writePlain(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Counts only the direct entries of dir, without recursing, so a leftover temporary file shows up
// as one extra entry.
size_t entryCount(const fs::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

}  // namespace

TEST(Paths, RootsAreSettableAndResettable) {
    testing_support::TempDir tmp;
    kit::Paths::setDocuments(tmp / "docs");
    kit::Paths::setResources(tmp / "res");
    kit::Paths::setTemporary(tmp / "tmp");
    EXPECT_EQ(kit::Paths::documents(), tmp / "docs");
    EXPECT_EQ(kit::Paths::resources(), tmp / "res");
    EXPECT_EQ(kit::Paths::temporary(), tmp / "tmp");
    kit::Paths::reset();
    // After reset the documents root goes back to its default name, and temporary() makes a new
    // folder.
    EXPECT_EQ(kit::Paths::documents().filename(), "Documents");
    fs::path t = kit::Paths::temporary();
    EXPECT_TRUE(fs::is_directory(t));
    // Masking with perms::all keeps only the permission bits, so owner_all means no access at all
    // for group or others.
    EXPECT_EQ(fs::status(t).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(kit::Paths::temporary(), t);  // made once
    kit::Paths::reset();
    EXPECT_FALSE(fs::exists(t));
}

TEST(Paths, ThePrivateTemporaryFolderGoesWithItsContentsAndItsProcess) {
    // Reset between tests takes it away with what was put in it.
    fs::path t = kit::Paths::temporary();
    fs::create_directories(t / "imgCacheDir");
    writePlain(t / "imgCacheDir" / "a.png", "x");
    kit::Paths::reset();
    EXPECT_FALSE(fs::exists(t));
    EXPECT_NE(kit::Paths::temporary(), t);  // a fresh one on the next use
    kit::Paths::reset();

    // A process that ends normally leaves none behind.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The child sends the path it made through the pipe, because the folder itself must be gone by
    // the time the parent can look.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        const std::string made = kit::Paths::temporary().string();
        fs::create_directories(made + "/imgCacheDir");
        writePlain(made + "/imgCacheDir/b.png", "y");
        [[maybe_unused]] auto n = ::write(fds[1], made.data(), made.size());
        ::close(fds[1]);
        // std::exit rather than _exit, so atexit handlers and static destructors run as they do at
        // a normal end.
        std::exit(0);
    }
    ::close(fds[1]);
    // The parent has closed its own write end, so read returns 0 once the child closes its end or
    // exits; the loop gathers the path across as many reads as it takes.
    std::string made;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) made.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_FALSE(made.empty());
    EXPECT_FALSE(fs::exists(made));
}

TEST(Paths, AtomicWriteReplacesWholeFile) {
    testing_support::TempDir tmp;
    fs::path f = tmp / "list";
    // A long first version followed by a short second one: any tail left from the first would show
    // up in the read.
    ASSERT_TRUE(kit::writeFileAtomically(f, std::string_view("first version, long")));
    ASSERT_TRUE(kit::writeFileAtomically(f, std::string_view("second")));
    EXPECT_EQ(kit::readTextFile(f), "second");
    EXPECT_EQ(entryCount(tmp.path()), 1u);  // no temporary left over
}

TEST(Paths, FailedAtomicWriteKeepsOldStateAndLeavesNoTemporary) {
    testing_support::TempDir tmp;
    // A folder in the way: the final rename fails (even for root).
    fs::create_directory(tmp / "busy");
    writePlain(tmp / "busy" / "inside", "keep");
    EXPECT_FALSE(kit::writeFileAtomically(tmp / "busy", std::string_view("new")));
    EXPECT_EQ(kit::readTextFile(tmp / "busy" / "inside"), "keep");
    // Only busy remains in tmp, so the temporary copy was removed after the rename failed.
    EXPECT_EQ(entryCount(tmp.path()), 1u);
    // A missing folder: nothing can be written, nothing is made.
    EXPECT_FALSE(kit::writeFileAtomically(tmp / "missing" / "f", std::string_view("x")));
    EXPECT_FALSE(fs::exists(tmp / "missing"));
}

TEST(Paths, ReadIsBoundedAndRefusesNonFiles) {
    testing_support::TempDir tmp;
    writePlain(tmp / "ten", "0123456789");
    writePlain(tmp / "empty", "");
    EXPECT_EQ(kit::readTextFile(tmp / "ten", 10), "0123456789");
    // A 10-byte file with a 9-byte limit is refused outright rather than cut short.
    EXPECT_FALSE(kit::readFile(tmp / "ten", 9));
    EXPECT_EQ(kit::readTextFile(tmp / "ten", SIZE_MAX), "0123456789");
    EXPECT_EQ(kit::readTextFile(tmp / "empty", 0), "");
    EXPECT_FALSE(kit::readFile(tmp / "absent"));
    EXPECT_FALSE(kit::readFile(tmp.path()));  // a folder
}

TEST(Paths, CreateDirectoriesMakesParents) {
    testing_support::TempDir tmp;
    EXPECT_TRUE(kit::createDirectories(tmp / "a" / "b" / "c"));
    EXPECT_TRUE(kit::createDirectories(tmp / "a" / "b" / "c"));  // already there
    writePlain(tmp / "file", "");
    // A regular file at the path counts as failure, not as an existing folder.
    EXPECT_FALSE(kit::createDirectories(tmp / "file"));
}

TEST(Paths, RemoveRecursivelyNeverFollowsLinksOut) {
    testing_support::TempDir tmp;
    fs::path outside = tmp / "outside";
    fs::create_directories(outside / "deep");
    writePlain(outside / "precious", "keep");
    writePlain(outside / "deep" / "also", "keep");

    fs::path tree = tmp / "tree";
    fs::create_directories(tree / "sub" / "subsub");
    writePlain(tree / "sub" / "subsub" / "f", "x");
    // Three kinds of link inside the tree: to a folder outside it, to a file outside it, and to
    // nothing.
    fs::create_directory_symlink(outside, tree / "sub" / "dirlink");
    fs::create_symlink(outside / "precious", tree / "filelink");
    fs::create_symlink(tmp / "nowhere", tree / "dangling");

    EXPECT_TRUE(kit::removeRecursively(tree));
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    EXPECT_EQ(kit::readTextFile(outside / "precious"), "keep");
    EXPECT_EQ(kit::readTextFile(outside / "deep" / "also"), "keep");

    // A link given as the path itself is removed as a link.
    fs::create_directory_symlink(outside, tmp / "link");
    EXPECT_TRUE(kit::removeRecursively(tmp / "link"));
    EXPECT_TRUE(fs::exists(outside / "precious"));

    // A path that does not exist counts as removed.
    EXPECT_TRUE(kit::removeRecursively(tmp / "absent"));
    fs::create_directories(tmp / "slash" / "x");
    EXPECT_TRUE(kit::removeRecursively((tmp / "slash").string() + "/"));
    EXPECT_FALSE(fs::exists(tmp / "slash"));
}
