// The message boxes that tell the operator that saving fails and that it works again: the reason in the
// program's language with the advice that fits it, and no stale error box left under the news.

#include "mainwindow/ui/save_failure_notice.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/text/lang.h"
#include "foundation/util/save_monitor.h"
#include "platform/qt_test_app.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

namespace mainwindow::ui {
namespace {

using foundation::text::GetText;

class SaveFailureNotice : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void SetUp() override {
        ProgramDirTest::SetUp();
        // Whatever an earlier test left failing works again, unheard: a success clears every failure.
        foundation::util::noteSaveOutcome(file(), false, QStringLiteral("earlier"));
        foundation::util::noteSaveOutcome(file(), true);
        wireSaveFailureNotice();
    }
    void TearDown() override {
        unwireSaveFailureNotice();
        ProgramDirTest::TearDown();
    }

    // Runs action on the first message box shown that is not other. Other is watched, not compared by
    // address: the next box may be built where a closed one was.
    static void whenBox(QWidget* otherBox, std::function<void(QWidget* box)> action) {
        QPointer<QWidget> other = otherBox;
        auto* poll = new QTimer(qApp);
        poll->setInterval(1);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, other, action] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || box == other || !box->isVisible() || !box->findChild<QLabel*>(QStringLiteral("Message")))
                return;
            poll->stop();
            poll->deleteLater();
            action(box);
        });
        poll->start();
    }
    static QString textOf(QWidget* box) { return box->findChild<QLabel*>(QStringLiteral("Message"))->text(); }
    static void ok(QWidget* box) { box->findChild<QPushButton*>(QStringLiteral("OK"))->click(); }
    static bool noBoxOpen() { return QApplication::activeModalWidget() == nullptr; }

    QString file() const { return folder() + "Data.VRG"; }
};

// The system words its reasons in the machine's locale, or in English whatever the locale (Qt's own
// words for the common ones); the box says them in the program's language, with advice that helps:
// room on the disk does not make a read-only disk writable.
TEST_F(SaveFailureNotice, TheReasonComesInTheProgramsLanguageWithAdviceThatFitsIt) {
    const struct {
        QString systemReason;
        const char* reason;  // the catalogue's; none: the system's words stay
        const char* advice;
    } cases[] = {
        {qt_error_string(ENOSPC), "StResWriteNoRoom", "StResWriteAdviceRoom"},
        {QString::fromLocal8Bit(std::strerror(EDQUOT)), "StResWriteQuota", "StResWriteAdviceRoom"},
        {QString::fromLocal8Bit(std::strerror(EROFS)), "StResWriteReadOnly", "StResWriteAdviceReadOnly"},
        {qt_error_string(EACCES), "StResWriteDenied", "StResWriteAdviceDenied"},
        {QString::fromLocal8Bit(std::strerror(EIO)), "StResWriteDiskError", "StResWriteAdviceCheck"},
        {QStringLiteral("Unheard-of failure"), nullptr, "StResWriteAdviceCheck"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.systemReason.toStdString());
        QString shown;
        whenBox(nullptr, [&](QWidget* box) {
            shown = textOf(box);
            ok(box);
        });
        foundation::util::noteSaveOutcome(file(), false, c.systemReason);
        ASSERT_TRUE(testsupport::pumpUntil([&] { return !shown.isEmpty() && noBoxOpen(); }));
        const QString reason = c.reason ? GetText(0, QString::fromLatin1(c.reason)) : c.systemReason;
        EXPECT_EQ(shown, GetText(0, "StResSavingFails").arg(file(), reason, GetText(0, QString::fromLatin1(c.advice))));
        if (c.reason) {
            EXPECT_FALSE(shown.contains(c.systemReason)) << shown.toStdString();
        }
        if (std::strcmp(c.advice, "StResWriteAdviceRoom") != 0) {
            EXPECT_FALSE(shown.contains(GetText(0, "StResWriteAdviceRoom"))) << shown.toStdString();
        }

        // Saving works again (answered), so that the next case starts a failure of its own.
        bool answered = false;
        whenBox(nullptr, [&answered](QWidget* box) {
            answered = true;
            ok(box);
        });
        foundation::util::noteSaveOutcome(file(), true);
        ASSERT_TRUE(testsupport::pumpUntil([&] { return answered && noBoxOpen(); }));
    }
}

// The operator leaves the error box open; when saving works again, the news replaces it instead of
// opening exactly on top of an error that no longer holds.
TEST_F(SaveFailureNotice, TheNewsThatSavingWorksAgainClosesTheErrorBox) {
    QPointer<QWidget> errorBox;
    bool errorStillShown = true;
    QString news;
    whenBox(nullptr, [&](QWidget* box) {
        errorBox = box;
        whenBox(box, [&](QWidget* next) {
            errorStillShown = errorBox && errorBox->isVisible();
            news = textOf(next);
            ok(next);
        });
        foundation::util::noteSaveOutcome(file(), true);
    });
    foundation::util::noteSaveOutcome(file(), false, qt_error_string(ENOSPC));
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !news.isEmpty() && noBoxOpen(); }));
    EXPECT_EQ(news, GetText(0, "StResSavingWorksAgain").arg(file()));
    EXPECT_FALSE(errorStillShown);
}

// Files that fail before the notice listens (the start's first writes into a read-only folder) are
// not lost: the notice tells them once it is wired, each named once, with the reason of the first.
TEST_F(SaveFailureNotice, FilesThatFailedBeforeTheNoticeListenedAreToldOnceItDoes) {
    unwireSaveFailureNotice();
    const QString stamp = folder() + "WatchDog.txt";
    foundation::util::noteSaveOutcome(stamp, false, qt_error_string(EROFS));
    foundation::util::noteSaveOutcome(file(), false, qt_error_string(EROFS));
    QStringList texts;
    whenBox(nullptr, [&](QWidget* box) {
        texts << textOf(box);
        ok(box);
    });
    wireSaveFailureNotice();
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !texts.isEmpty() && noBoxOpen(); }));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(GetText(0, "StResWriteReadOnly"))) << texts[0].toStdString();
    for (const QString& named : {stamp, file()})
        EXPECT_EQ(texts[0].count(named), 1) << texts[0].toStdString();
    // Saving works again for the next test, unheard.
    unwireSaveFailureNotice();
    foundation::util::noteSaveOutcome(file(), true);
}

}  // namespace
}  // namespace mainwindow::ui
