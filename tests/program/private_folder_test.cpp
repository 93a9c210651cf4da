// SPDX-License-Identifier: Apache-2.0
// A folder of the user's own: what another user may have laid in its place
// beforehand is refused, never used.

#include "program/private_folder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

namespace receiptnet::program {
namespace {

namespace fs = std::filesystem;

// A uid other than the test's own; giving it a folder through chown needs root.
constexpr uid_t kAnotherUser = 65534; // nobody

struct FolderCase {
    const char* name;
    // Lays out what is found at `path` before the program comes.
    std::function<void(const fs::path& path, const fs::path& elsewhere)> layOut;
    bool needsRoot;
    // Empty when the folder is taken; else a word of the refusal.
    std::string refusal;
};

// A missing folder is created. The user's own folder at 0755 is kept, and the success checks then
// require 0700. A link, a file or another user's folder is refused.
const FolderCase kFolderCases[] = {
    {"Missing", [](const fs::path&, const fs::path&) {}, false, ""},
    {"OwnButOpenToOthers", [](const fs::path& path, const fs::path&) { ::mkdir(path.c_str(), 0755); }, false, ""},
    {"LinkToAnOwnFolder", [](const fs::path& path, const fs::path& elsewhere) { fs::create_directory_symlink(elsewhere, path); },
     false, "link"},
    {"AFile", [](const fs::path& path, const fs::path&) { std::ofstream(path) << "x"; }, false, "link or a file"},
    {"AnotherUsersFolder",
     [](const fs::path& path, const fs::path&) {
         ::mkdir(path.c_str(), 0700);
         // An ASSERT here only leaves the lambda, but the failure is still recorded.
         ASSERT_EQ(::chown(path.c_str(), kAnotherUser, kAnotherUser), 0);
     },
     true, "another user"},
};

class PrivateFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(PrivateFolderTest, IsTakenOnlyWhenItIsTheUsersOwn)
{
    const FolderCase& folderCase = GetParam();
    if (folderCase.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "only root can lay out another user's folder";
    // QTemporaryDir removes itself and its contents when the test ends.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const fs::path base = root.path().toStdString();
    const fs::path path = base / "demo";
    const fs::path elsewhere = base / "elsewhere";
    fs::create_directory(elsewhere);
    folderCase.layOut(path, elsewhere);

    if (folderCase.refusal.empty()) {
        ownPrivateFolder(path);
        struct stat status{};
        // lstat rather than stat, so a link left in place would show as a link, not as its target.
        ASSERT_EQ(::lstat(path.c_str(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_uid, ::geteuid());
        // The 07777 mask also takes in the setuid, setgid and sticky bits, so those must be clear
        // too.
        EXPECT_EQ(status.st_mode & 07777, mode_t(0700));
        return;
    }
    try {
        ownPrivateFolder(path);
        ADD_FAILURE() << "taken";
    } catch (const std::runtime_error& refused) {
        // The message must contain the case's word; for a file that is "link or a file".
        EXPECT_NE(std::string(refused.what()).find(folderCase.refusal), std::string::npos) << refused.what();
    }
    // An empty sibling shows nothing was created or changed through a link.
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

INSTANTIATE_TEST_SUITE_P(Layouts, PrivateFolderTest, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FreshPrivateFolder, IsNewEachTimeAndTheUsersAlone)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // Points TMPDIR at the temporary folder so both fresh folders are made there. The variable is
    // unset before any ASSERT can return early.
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    const fs::path first = freshPrivateFolder("receiptnet-demo");
    const fs::path second = freshPrivateFolder("receiptnet-demo");
    qunsetenv("TMPDIR");
    // Two calls with the same prefix must give different folders, each a direct child of TMPDIR.
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), fs::path(temporary.path().toStdString()));
    struct stat status{};
    ASSERT_EQ(::lstat(first.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, ::geteuid());
    EXPECT_EQ(status.st_mode & 07777, mode_t(0700));
}

} // namespace
} // namespace receiptnet::program
