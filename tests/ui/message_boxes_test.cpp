// SPDX-License-Identifier: Apache-2.0
// The full-stop rule and the application error box as the user sees it.

#include "ui/error_guard.h"
#include "ui/message_boxes.h"

#include "ui/modal_box_watcher.h"

#include <QObject>
#include <gtest/gtest.h>

#include <stdexcept>

namespace receiptnet::ui {
namespace {

using receiptnet::testing::ModalBoxWatcher;

// One row of the full-stop table: name becomes the test's suffix through the generator lambda at
// the end of the instantiation, message is the input and shown is what withFullStop must return.
struct FullStopCase {
    const char* name;
    QString message;
    QString shown;
};

class FullStopRule : public ::testing::TestWithParam<FullStopCase> {};

// The cut-off is the full stop's own code point, 0x2E: '/' is 0x2F and gets one, while '-' (0x2D),
// ')' (0x29), '!' (0x21), a space, a line break and '.' itself are left as they are.
TEST_P(FullStopRule, AppendsAFullStopOnlyAfterACharacterThatSortsAfterIt)
{
    EXPECT_EQ(withFullStop(GetParam().message), GetParam().shown);
}

// An empty message stays empty, since there is no last character to compare.
INSTANTIATE_TEST_SUITE_P(
    Messages, FullStopRule,
    ::testing::Values(
        FullStopCase{"Letter", QStringLiteral("Accès refusé"), QStringLiteral("Accès refusé.")},
        FullStopCase{"Digit", QStringLiteral("Erreur 42"), QStringLiteral("Erreur 42.")},
        FullStopCase{"Slash", QStringLiteral("a/"), QStringLiteral("a/.")},
        FullStopCase{"FullStop", QStringLiteral("Connexion refusée."), QStringLiteral("Connexion refusée.")},
        FullStopCase{"Hyphen", QStringLiteral("a-"), QStringLiteral("a-")},
        FullStopCase{"ClosingBracket", QStringLiteral("(10061)"), QStringLiteral("(10061)")},
        FullStopCase{"Exclamation", QStringLiteral("Stop!"), QStringLiteral("Stop!")},
        FullStopCase{"Space", QStringLiteral("fin "), QStringLiteral("fin ")},
        FullStopCase{"LineBreak", QStringLiteral("Erreur de socket # 10999\r\n"),
                     QStringLiteral("Erreur de socket # 10999\r\n")},
        FullStopCase{"Empty", QString(), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

// The watcher presses OK from inside the box's event loop, so runGuarded returns and afterwards is
// set; the thrown text comes back with a full stop because it ends in a letter.
TEST(ApplicationErrorBox, AnErrorEscapingAHandlerIsShownAndTheProgramGoesOn)
{
    ModalBoxWatcher watcher;
    bool afterwards = false;
    runGuarded([] { throw std::runtime_error("Adresse demandée non disponible"); });
    afterwards = true;
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].title, QLatin1String(kApplicationTitle));
    EXPECT_EQ(watcher.boxes[0].text, QStringLiteral("Adresse demandée non disponible."));
    EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(watcher.boxes[0].buttons, QMessageBox::Ok);
    EXPECT_TRUE(afterwards);
}

// Each setObjectName call changes the name, so objectNameChanged fires twice; steps reaching 2
// shows the slot still runs after its first throw, and two boxes mean one box per throw.
TEST(ApplicationErrorBox, GuardedSlotsShowWhatTheirHandlerThrowsEveryTime)
{
    ModalBoxWatcher watcher;
    QObject source;
    int steps = 0;
    QObject::connect(&source, &QObject::objectNameChanged, guarded([&] {
                         ++steps;
                         throw std::runtime_error(source.objectName().toStdString());
                     }));
    source.setObjectName(QStringLiteral("Erreur de socket # 10061\r\nConnexion refusée."));
    source.setObjectName(QStringLiteral("a second time"));
    EXPECT_EQ(steps, 2);
    ASSERT_EQ(watcher.boxes.size(), 2u);
    // Shown on two lines, with no second full stop.
    EXPECT_EQ(watcher.boxes[0].text, QStringLiteral("Erreur de socket # 10061\nConnexion refusée."));
}

// Unlike the error box, the text is passed through as given: it ends in '>', which sorts after
// '.', yet no full stop is added.
TEST(PlainMessageBox, HasTheTitleNoIconAndOneButton)
{
    ModalBoxWatcher watcher;
    showPlainMessage(nullptr, QStringLiteral("<b>Protocol error</b>"));
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].title, QLatin1String(kApplicationTitle));
    EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(watcher.boxes[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(watcher.boxes[0].text, QStringLiteral("<b>Protocol error</b>"));
}

} // namespace
} // namespace receiptnet::ui
