// SPDX-License-Identifier: Apache-2.0
// The language chosen with the flags, kept from one start to the next in the
// desktop's settings place, and nothing kept that the flags do not offer.

#include "ui/language_setting.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace receiptnet::ui {
namespace {

class LanguageSettingTest : public ::testing::Test {
protected:
    // Qt reads the settings place once per process: set before any use.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(home().isValid());
        qputenv("XDG_CONFIG_HOME", home().path().toLocal8Bit());
    }

    static QTemporaryDir& home()
    {
        static QTemporaryDir folder;
        return folder;
    }

    void SetUp() override { QSettings(QStringLiteral("receiptnet"), QStringLiteral("receiptnet")).clear(); }
};

TEST_F(LanguageSettingTest, NothingChosenYetIsNone)
{
    EXPECT_EQ(savedLanguage(), std::nullopt);
}

TEST_F(LanguageSettingTest, AChosenLanguageIsKeptInTheUsersConfigurationFolder)
{
    saveLanguage(QStringLiteral("EN"));
    EXPECT_EQ(savedLanguage(), QStringLiteral("EN"));
    EXPECT_TRUE(QFileInfo::exists(home().filePath(QStringLiteral("receiptnet/receiptnet.conf"))));
    saveLanguage(QStringLiteral("FR"));
    EXPECT_EQ(savedLanguage(), QStringLiteral("FR"));
}

TEST_F(LanguageSettingTest, ALanguageNoFlagOffersIsIgnored)
{
    saveLanguage(QStringLiteral("DE"));
    EXPECT_EQ(savedLanguage(), std::nullopt);
}

} // namespace
} // namespace receiptnet::ui
