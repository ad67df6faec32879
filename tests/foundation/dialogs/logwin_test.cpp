/*
 * Checks the log window: how text gets from the log device into its memo, what happens when the
 * memo is full, where its position is kept and that a modal dialog does not block it. The fixture
 * connects the device before each test; getLogwin opens the window or returns the open one, while
 * openLogwin just looks it up and gives null if there is none. Closing takes effect once events
 * have run, so the tests wait for that null before they go on.
 */
#include "foundation/dialogs/logwin.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/util/log_device.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace foundation::dialogs;
using foundation::util::LogDevice;

namespace {

class LogwinTest : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void SetUp() override {
        ProgramDirTest::SetUp();
        AssignLogDevice();
    }
    void TearDown() override {
        CloseLogDevice();
        closeLogwin();
        ProgramDirTest::TearDown();
    }
    static void closeLogwin() {
        if (TLogwin* w = openLogwin()) {
            w->close();
            // Waiting here keeps the next test from being handed a window that is on its way out.
            QTRY_VERIFY(openLogwin() == nullptr);
        }
    }
    // Needs an open window. An emptied memo gives an empty list, because empty parts are skipped.
    static QStringList lines() {
        return openLogwin()->memo()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // A click that goes the way a person's does, through the window, where modality applies.
    static void clickThroughWindow(QWidget* button) {
        QWidget* top = button->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(top, button->rect().center()));
    }
};

}  // namespace

TEST_F(LogwinTest, DeviceLinesReachTheOpenWindowOnly) {
    // Written while no window is open, this text is lost: the first check of lines() below finds
    // just a and b.
    LogDevice().Write(QStringLiteral("verloren\n"));
    LogDevice().Flush();
    EXPECT_EQ(openLogwin(), nullptr) << "writing opens no window";

    TLogwin* window = getLogwin();
    EXPECT_EQ(getLogwin(), window) << "at most one";
    EXPECT_TRUE(window->isVisible());
    LogDevice().Write(QStringLiteral("a\nb"));
    LogDevice().Flush();
    EXPECT_EQ(lines(), QStringList({"a", "b"}));
    LogDevice().WriteLn(QStringLiteral("Gerät 3: CRC 0x1A2B stimmt nicht mit der Tabelle überein"));
    dialogs_test::saveScreenshot(window, QStringLiteral("logwin"));

    window->findChild<QPushButton*>()->click();
    EXPECT_TRUE(lines().isEmpty());

    window->close();
    QTRY_VERIFY(openLogwin() == nullptr);
    LogwinAdd(QStringLiteral("nach dem Schließen"));
    EXPECT_NE(getLogwin(), nullptr);
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(LogwinTest, AFullMemoStartsAfresh) {
    TLogwin* window = getLogwin();
    // Room for 100 characters is left: "passt" fits, the 200 that follow do not. The memo is then
    // emptied and takes the new text whole, instead of dropping old lines one by one.
    window->Add(QString(TLogwin::kMemoCapacity - 100, QLatin1Char('x')));
    window->Add(QStringLiteral("passt"));
    EXPECT_EQ(lines().size(), 2);
    window->Add(QString(200, QLatin1Char('y')));
    EXPECT_EQ(lines(), QStringList({QString(200, QLatin1Char('y'))}));
}

TEST_F(LogwinTest, PositionIsKeptInSectionLOGWIN) {
    TLogwin* window = getLogwin();
    EXPECT_EQ(window->size(), QSize(595, 186));
    window->setGeometry(40, 50, 500, 200);
    window->close();
    QTRY_VERIFY(openLogwin() == nullptr);
    using foundation::settings::ReadIniInteger;
    EXPECT_EQ(ReadIniInteger(QStringLiteral("LOGWIN"), QStringLiteral("Width"), 0), 500);
    EXPECT_EQ(getLogwin()->geometry(), QRect(40, 50, 500, 200));
}

TEST_F(LogwinTest, StaysUsableWhileAModalDialogRuns) {
    TLogwin* window = getLogwin();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QWidget other;
    auto* otherButton = new QPushButton(QStringLiteral("x"), &other);
    int otherClicks = 0;
    QObject::connect(otherButton, &QPushButton::clicked, [&otherClicks] { ++otherClicks; });
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

    window->Add(QStringLiteral("vor dem Dialog"));
    bool cleared = false;
    dialogs_test::whenModal([&](QWidget* dialog) {
        LogwinAdd(QStringLiteral("während des Dialogs"));
        clickThroughWindow(otherButton);
        clickThroughWindow(window->findChild<QPushButton*>());
        // Read inside the callback, while the box is still up; Escape then ends it and
        // ShowMessageBox returns.
        cleared = lines().isEmpty();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ShowMessageBox(QStringLiteral("modal"), mt::Information, mb::OK, false, 0);
    EXPECT_EQ(otherClicks, 0) << "other windows are blocked, as they should be";
    EXPECT_TRUE(cleared) << "the log window took the click";
    EXPECT_TRUE(window->windowHandle()->transientParent() == nullptr ||
                !window->windowHandle()->transientParent()->isVisible());
    // The same click counts once the box is gone, so the 0 above came from modality and not from a
    // click that missed.
    clickThroughWindow(otherButton);
    EXPECT_EQ(otherClicks, 1);
}
