// SPDX-License-Identifier: Apache-2.0
// The Documentation link's file, wherever the program runs from.

#include "ui/documentation_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace receiptnet::ui {
namespace {

// Checks how documentationFile finds a named file for a program's directory. A copy placed under
// installedDocumentationFolder(), taken relative to a fake usr/bin inside a temporary root, is
// returned. A build-tree program directory yields a file whose bytes match the source README. A
// name that exists nowhere gives an empty string.
class DocumentationFileTest : public ::testing::Test {
protected:
    // Creates an empty file at path after making its parent folders. It returns the path through
    // cleanPath, so any "." or ".." parts from the installed folder are resolved before the
    // comparison with documentationFile's result.
    QString makeFile(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return QDir::cleanPath(path);
    }

    QTemporaryDir root;
    QString bin = root.filePath(QStringLiteral("usr/bin"));
};

TEST_F(DocumentationFileTest, AnInstalledProgramOpensTheInstalledCopy)
{
    QDir().mkpath(bin);
    const QString installed =
        makeFile(QDir(bin).filePath(installedDocumentationFolder() + QStringLiteral("/README.md")));
    // Fails if the installed folder climbs above the temporary root, which would put the file
    // outside it.
    EXPECT_TRUE(installed.startsWith(root.path())) << installed.toStdString();
    EXPECT_EQ(documentationFile(bin, QStringLiteral("README.md")), installed);
}

TEST_F(DocumentationFileTest, AProgramRunFromTheBuildTreeOpensTheSourcesReadme)
{
    const QString found = documentationFile(QStringLiteral(RECEIPTNET_BUILD_PROGRAM_DIR), QStringLiteral("README.md"));
    ASSERT_FALSE(found.isEmpty());
    QFile built(found);
    QFile source(QStringLiteral(RECEIPTNET_SOURCE_README));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
    EXPECT_EQ(built.readAll(), source.readAll());
}

TEST_F(DocumentationFileTest, AFileThatIsNowhereIsEmpty)
{
    EXPECT_EQ(documentationFile(bin, QStringLiteral("NO-SUCH-FILE.md")), QString());
}

} // namespace
} // namespace receiptnet::ui
