// The modem line's windows: the modem monitor, the modem list with its entry dialog, and the phone
// book with its entry dialog.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "foundation/dialogs/message_box.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/text/lang.h"
#include "logger/connect/at_text.h"
#include "logger/connect/connection_manager.h"
#include "logger/connect/modem_texts.h"
#include "logger/connect/ui/modem_control.h"
#include "logger/connect/ui/modem_form.h"
#include "logger/connect/ui/modem_select.h"
#include "logger/connect/ui/modem_wiring.h"
#include "logger/connect/ui/phone_book_form.h"
#include "logger/connect/ui/phone_edit.h"
#include "logger/logger_settings.h"
#include "modem_ui_support.h"
#include "support/small_disk.h"

namespace logger::connect {
namespace {

using namespace modemui;

// Joins the program folder of the base fixture with the application object the windows need, and
// holds the helpers the tests share.
class ModemWindowsTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        ensureApplication();
    }
    // Gives a text in the form a widget shows it, so that it compares equal with what labelTexts
    // reads from a warning box.
    static QString shown(ConnectText text) { return foundation::text::widgetText(connectText(text)); }
    // Presses OK in the entry dialog and answers the warning it may show; the warning's texts.
    template <class Form>
    static QStringList pressOk(Form* form) {
        // OkBtnClick does not return while its warning is open, so the answer has to come from
        // inside the call. An empty list means that OK was accepted without a warning.
        return answerBoxDuring(form, [form] { form->OkBtnClick(); });
    }
};

TEST_F(ModemWindowsTest, MonitorShowsRepliesDialTimeAndConnectionAndStaysUsableUnderAModalDialog) {
    TConnectionManager manager;
    bool created = false;
    const auto connection = manager.GetConnectionClass(manager.AddStandardSerial(created));
    int cancels = 0;
    ModemMonitorHooks hooks = makeModemMonitor(*connection, [&] { ++cancels; });
    TfrmModemControl* monitor = nullptr;
    // makeModemMonitor returns only the hooks, so the window itself has to be looked up among the
    // visible top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<TfrmModemControl*>(w); m && m->isVisible())
            monitor = m;
    }
    ASSERT_NE(monitor, nullptr);
    // Becomes null when the window is deleted, which the last check of this test waits for; the
    // plain pointer could not tell.
    QPointer<TfrmModemControl> alive(monitor);
    EXPECT_EQ(monitor->windowTitle(), "Modem-Monitor");
    EXPECT_TRUE(monitor->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(monitor->cancelButton()->isEnabled());

    // A reply line of 300 characters: its first 250 and "...".
    ReplyLineCollector collector;
    for (int i = 0; i < 300; ++i)
        collector.feed(std::uint8_t('A' + i % 26));
    hooks.line("ATDT0815");
    hooks.line(*collector.feed('\r'));
    hooks.observers.dialStarted(*connection);
    hooks.observers.dialCount(57);
    // Waits with the event loop running, so the label may also change some time after the hook was
    // called.
    QTRY_COMPARE(monitor->remainingLabel()->text(), QString("57"));
    const QStringList lines = monitor->replies()->toPlainText().split('\n');
    // One line for the command and one for the long reply: the cut reply must not be wrapped or
    // split into further lines.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].size(), 253);
    for (int i = 0; i < 250; ++i)
        ASSERT_EQ(lines[1].at(i), QChar('A' + i % 26)) << i;
    EXPECT_TRUE(lines[1].endsWith("..."));
    EXPECT_TRUE(monitor->cancelButton()->isEnabled());
    EXPECT_FALSE(monitor->connectedLook());
    saveScreenshot(monitor, "modem_monitor_dialling");

    // The cancel button takes a click while a modal dialog blocks the other windows.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(monitor));
    // Queued before the box is shown, because ShowMessageBox returns only when the box is closed.
    // The click comes first, while the box still blocks, and Escape then lets the test go on.
    whenModal([&](QWidget* dialog) {
        clickThroughWindow(monitor->cancelButton());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    foundation::dialogs::ShowMessageBox("modal", foundation::dialogs::mt::Information,
                                        foundation::dialogs::mb::OK, false, 0);
    // The click arrived exactly once, although the monitor was not the modal window.
    EXPECT_EQ(cancels, 1);

    hooks.observers.dialEnded(*connection);
    // The connection is reported after the end of the dialling; from then on there is nothing to
    // cancel, so the button must be off.
    hooks.observers.modemConnected(*connection);
    QTRY_VERIFY(monitor->connectedLook());
    EXPECT_EQ(monitor->answerLabel()->text(), shown(kTextModemConnected));
    EXPECT_FALSE(monitor->cancelButton()->isEnabled());
    EXPECT_EQ(monitor->palette().color(QPalette::Window), QColor(0xFF, 0xBB, 0xBB));
    saveScreenshot(monitor, "modem_monitor_connected");

    hooks.observers.modemDisconnected(*connection);
    // After the disconnect the label returns from the connected text to the dial time, and the
    // connected look goes as well.
    QTRY_COMPARE(monitor->answerLabel()->text(), shown(kTextDialTime));
    EXPECT_FALSE(monitor->connectedLook());
    // Only the connection closes the monitor.
    monitor->close();
    // Lets pending events run first, so that a window hidden only by a later event would be
    // noticed.
    QApplication::processEvents();
    EXPECT_TRUE(monitor->isVisible());
    hooks.close();
    // The deletion may need a turn of the event loop after the close hook, hence the waiting
    // check.
    QTRY_VERIFY(alive.isNull());
}

TEST_F(ModemWindowsTest, ModemListKeepsChangesAlsoOnCancelAndAnUnlistedChoice) {
    TModemDatabase db;
    ModemEntry entry;
    entry.name = "Alpha";
    db.add(entry);
    entry.name = "Beta";
    db.add(entry);
    // The entries must be on disk before a window opens, since the windows are not given this
    // database object.
    db.save(TModemDatabase::defaultFile());

    // A chosen modem that is not listed: OK without a click writes the same name back.
    foundation::settings::WriteIniString("CURRENTMODEM", "MODEM", "Gamma");
    // SetModem blocks in its dialog, so the action that answers it has to be queued beforehand.
    // The cast relies on the modem list being the next modal window.
    whenModal([](QWidget* dialog) {
        auto* list = static_cast<TfrmModemSelect*>(dialog);
        // "Gamma" is not in the list, so nothing is selected; OK must then keep the name and not
        // replace it with an empty one.
        EXPECT_TRUE(list->modemList()->selectedItems().isEmpty());
        saveScreenshot(dialog, "modem_list");
        list->accept();
    });
    SetModem();
    EXPECT_EQ(foundation::settings::readCurrentModem(), "Gamma");

    {
        TfrmModemSelect list;
        list.SetCurrentModemString("Alpha");
        // A new entry: an empty name and one that exists in other letter case are refused.
        whenModal([&](QWidget* dialog) {
            // The same dialog stays open through the refusals, so each press of OK continues with
            // the fields as they were left. Field 0 is the name, 1 the initialise text and 6 the
            // configure text, as the values read back below show.
            auto* form = static_cast<TModemForm*>(dialog);
            EXPECT_TRUE(pressOk(form).contains(shown(kTextModemNameRequired)));
            form->edit(0)->setText("beta");
            EXPECT_TRUE(pressOk(form).contains(shown(kTextModemAlreadyExists)));
            form->edit(0)->setText("Gamma");
            form->edit(1)->setText(QString(50, 'I'));
            form->edit(6)->setText(QString(255, 'C'));
            EXPECT_TRUE(pressOk(form).isEmpty());
        });
        list.addEntry();
        // The new entry becomes the current one, in place of the "Alpha" set before.
        EXPECT_EQ(list.currentModemString(), "Gamma");
        // Delete "Alpha" and leave with Cancel: the deletion is kept.
        list.SetCurrentModemString("Alpha");
        // Return presses the default button of the question, so this also fixes which button that
        // is.
        whenModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });  // "Ja"
        list.deleteEntry();
        list.reject();
    }
    TModemDatabase again;
    ASSERT_TRUE(again.load(TModemDatabase::defaultFile()));
    EXPECT_EQ(again.names(), QStringList({"Beta", "Gamma"}));
    // The 50 characters typed were cut to the 41 the field holds, while the 255 of configure were
    // kept in full.
    EXPECT_EQ(again.read("Gamma")->initialise, QString(41, 'I'));
    EXPECT_EQ(again.read("Gamma")->configure, QString(255, 'C'));
    // Cancel keeps the changes to the list, but the stored choice is still the name from the start
    // of the test and not "Alpha", selected last.
    EXPECT_EQ(foundation::settings::readCurrentModem(), "Gamma");
}

TEST_F(ModemWindowsTest, PhoneBookChoosesRenamesAndRemembers) {
    {
        TfrmPhoneIniDB empty;
        // With no entry to choose, the record stays empty before and after OK, so a caller gets no
        // number left over from elsewhere.
        EXPECT_EQ(empty.geTPhDataRecord(), PhoneRecord{});
        empty.accept();
        EXPECT_EQ(empty.geTPhDataRecord(), PhoneRecord{});
    }
    TPhoneBook store;
    store.add({"Werk", "0815"});
    store.add({"Zentrale", "0816"});
    // The last used name decides what is selected when the window opens: the number is 0816 and
    // not the 0815 of the first entry.
    writeLastUsedPhoneName("Zentrale");

    TfrmPhoneIniDB book;
    EXPECT_EQ(book.windowTitle(), "Telefonbuch");
    EXPECT_EQ(readPhoneRecord(book.geTPhDataRecord()).number, "0816");
    saveScreenshot(&book, "phone_book");
    whenModal([&](QWidget* dialog) {
        auto* edit = static_cast<TfrmPhoneEdit*>(dialog);
        EXPECT_EQ(edit->nameEdit()->text(), "Zentrale");
        // "WERK" belongs to another entry, letter case aside, and is refused. "zentrale" matches
        // only the entry being changed, so a rename that alters just the letter case has to pass.
        edit->nameEdit()->setText("WERK");
        EXPECT_TRUE(pressOk(edit).contains(shown(kTextNameAlreadyExists)));
        // Blanks alone count as no number.
        edit->numberEdit()->setText("  ");
        edit->nameEdit()->setText("zentrale");
        EXPECT_TRUE(pressOk(edit).contains(shown(kTextNumberRequired)));
        // The blank at the end is dropped: the book holds "0817" afterwards.
        edit->numberEdit()->setText("0817 ");
        EXPECT_TRUE(pressOk(edit).isEmpty());
    });
    book.changeEntry();
    EXPECT_EQ(readPhoneRecord(book.geTPhDataRecord()).name, "zentrale");
    // store was not handed to the window and still sees the new number, so the change went through
    // the stored book and not only into the window's list.
    EXPECT_EQ(store.find("Zentrale")->number, "0817");
    EXPECT_EQ(store.names(), QStringList({"Werk", "zentrale"}));

    // Nothing is clicked: OK takes the entry selected by the last used name, which must still be
    // found after its change of letter case.
    whenModal([](QWidget* dialog) { static_cast<TfrmPhoneIniDB*>(dialog)->accept(); });
    EXPECT_EQ(choosePhoneNumber(), "0817");
    EXPECT_EQ(readLastUsedPhoneName(), "zentrale");
}

// The phone book in a program folder that takes no write (a read-only file system): OK in its entry
// dialog says in the program's language which file refused the change and why, with no class name of
// the code and no English words of the system; the book stays as it was.
TEST_F(ModemWindowsTest, PhoneBookInAReadOnlyFolderSaysWhyTheChangeIsNotSaved) {
    testsupport::SmallDisk disk(QFile::encodeName(folder()).toStdString(), 1 << 20);
    // Without such a file system the refused write cannot be brought about, so the test is skipped
    // and does not count as failed.
    if (!disk.ok())
        GTEST_SKIP() << "no small file system here: " << disk.why();
    TPhoneBook store;
    // Has to be stored while the folder still takes writes; makeReadOnly comes after it.
    store.add({"Werk", "0815"});
    const QString file = TPhoneBook::defaultFile();
    ASSERT_TRUE(disk.makeReadOnly());

    TfrmPhoneIniDB book;
    QStringList said;
    whenModal([&](QWidget* dialog) {
        auto* edit = static_cast<TfrmPhoneEdit*>(dialog);
        edit->numberEdit()->setText("0817");
        // Queued from inside the entry dialog and run only once OkBtnClick has opened the warning,
        // which is the active modal widget by then. Its texts are copied before Escape closes it.
        whenModal([&](QWidget* box) {
            said = labelTexts(box);
            QTest::keyClick(box, Qt::Key_Escape);
        });
        edit->OkBtnClick();
    });
    book.changeEntry();
    // The sentence takes the file, the reason and the advice in this order, each from the
    // program's own texts.
    const QString expected =
        foundation::text::GetText(0, "StResFileNotWritten")
            .arg(QDir::toNativeSeparators(file), foundation::text::GetText(0, "StResWriteReadOnly"),
                 foundation::text::GetText(0, "StResWriteAdviceReadOnly"));
    // The list must hold a label equal to the whole sentence; a part of it would not do.
    EXPECT_TRUE(said.contains(expected)) << said.join(" | ").toStdString();
    EXPECT_FALSE(said.join(' ').contains("FileRefusedWrite")) << said.join(" | ").toStdString();
    // The refused change must leave the old number readable, so the failed write may not have
    // emptied or shortened the book.
    EXPECT_EQ(store.find("Werk")->number, "0815");
}

}  // namespace
}  // namespace logger::connect
