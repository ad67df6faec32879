// The export settings dialog and the export definition dialog: what they store, what they show.
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"
#include "reports/exports/export_definitions.h"
#include "reports/exports/export_settings.h"
#include "reports/exports/ui/ext_export_form.h"
#include "reports/exports/ui/qsv_export_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace reports::exports::ui {
namespace {

namespace fs = foundation::settings;

// The Qt application has to exist before a widget is built. The dialogs are driven through object
// names or their own handlers, and results are read back from settings and files.
class ExportForms : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        dialogs_test::ensureApplication();
    }
    // Looks a widget up by object name at any depth below w. EXPECT is used because the fatal
    // ASSERT macros need a function returning void; an unknown name is therefore reported with its
    // text and comes back as null.
    template <typename T>
    static T* child(QWidget& w, const char* name) {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

// A stored EXTCONFIG of 7 is none of the choices: the dialog falls back to RadioButton3, and OK
// writes the number 3 in place of the 7. EXTFORMAT 2 shows as rbWochen and passes through
// unchanged.
TEST_F(ExportForms, AnUnknownCompositionShowsTheFreeConfigurationAndIsSavedAsIt) {
    fs::WriteIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTCONFIG"), 7);
    fs::WriteIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTENDED"), 1);
    fs::WriteIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTFORMAT"), 2);
    // The second argument is what the definitions button runs: it gets the parent widget and
    // returns how many definitions there are afterwards.
    TfrmExtExport dialog(nullptr, [](QWidget*) { return 1; });
    EXPECT_TRUE(child<QRadioButton>(dialog, "RadioButton3")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "rbWochen")->isChecked());
    EXPECT_TRUE(child<QPushButton>(dialog, "fbbtnAscii")->isEnabled());
    child<QCheckBox>(dialog, "cbOnline")->setChecked(true);
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("exports_definition_of_exports"));
    dialog.Button1Click();

    // The default 0 differs from both 7 and 3, so neither the old number nor an absent key can
    // pass.
    EXPECT_EQ(fs::ReadIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTCONFIG"), 0), 3);
    EXPECT_EQ(fs::ReadIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTFORMAT"), 0), 2);
    EXPECT_TRUE(fs::GetOnlineAscii());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Each round stores a pair of flags, clicks one box and saves: the clicked flag must be inverted
// and the other kept, in the boxes and in the settings. The first three cases tick a box, the last
// unticks one.
TEST_F(ExportForms, TheTwoExportOccasionsAreTickedAndStoredEachOnItsOwn) {
    struct Case {
        bool afterReadout, duringMeasurement;  // as stored before
        const char* ticked;
    };
    const Case cases[] = {
        {false, true, "cbAutoSp"},
        {true, false, "cbOnline"},
        {false, false, "cbAutoSp"},
        {true, true, "cbOnline"},  // unticked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticked);
        fs::WriteIniBoolean(QStringLiteral("AUTOSP"), QStringLiteral("ASCII"), c.afterReadout);
        fs::SetOnlineAscii(c.duringMeasurement);
        TfrmExtExport dialog(nullptr, [](QWidget*) { return 1; });
        auto* afterReadout = child<QCheckBox>(dialog, "cbAutoSp");
        auto* duringMeasurement = child<QCheckBox>(dialog, "cbOnline");
        dialog.show();
        QTest::mouseClick(child<QCheckBox>(dialog, c.ticked), Qt::LeftButton);
        // Between bools, != inverts the stored flag exactly when its box is the clicked one. First
        // case: false != true gives true for cbAutoSp, and true != false leaves cbOnline true.
        // Last case: true != true gives false for cbOnline.
        const bool afterReadoutWanted = c.afterReadout != (QByteArray(c.ticked) == "cbAutoSp");
        const bool duringMeasurementWanted = c.duringMeasurement != (QByteArray(c.ticked) == "cbOnline");
        EXPECT_EQ(afterReadout->isChecked(), afterReadoutWanted);
        EXPECT_EQ(duringMeasurement->isChecked(), duringMeasurementWanted);
        dialog.Button1Click();
        // The default handed in is the opposite of what is wanted, so a key that was not written
        // fails the check.
        EXPECT_EQ(fs::ReadIniBoolean(QStringLiteral("AUTOSP"), QStringLiteral("ASCII"), !afterReadoutWanted),
                  afterReadoutWanted);
        EXPECT_EQ(fs::ReadIniBoolean(QStringLiteral("ZYKLUS"), QStringLiteral("USEASCII"),
                                     !duringMeasurementWanted),
                  duringMeasurementWanted);
    }
}

TEST_F(ExportForms, StandardDisablesTheExtendedPartsAndAbbruchStoresNothing) {
    TfrmExtExport dialog(nullptr, [](QWidget*) { return 1; });
    EXPECT_TRUE(child<QRadioButton>(dialog, "rbStandard")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "RadioButton1")->isChecked());
    EXPECT_FALSE(child<QWidget>(dialog, "RadioGroup2")->isEnabled());
    EXPECT_FALSE(child<QWidget>(dialog, "GroupBox1")->isEnabled());
    child<QRadioButton>(dialog, "rbErweitert")->setChecked(true);
    EXPECT_TRUE(child<QWidget>(dialog, "GroupBox1")->isEnabled());
    // Choosing rbErweitert enables the group, but the definitions button also depends on the
    // composition: RadioButton1 is still chosen here, while the tests that find the button enabled
    // have RadioButton3.
    EXPECT_FALSE(child<QPushButton>(dialog, "fbbtnAscii")->isEnabled());
    child<QPushButton>(dialog, "Button2")->click();
    // "none" is the default handed in; getting it back shows that the key was not written,
    // although rbErweitert was chosen before leaving.
    EXPECT_EQ(fs::fReadIniString(fs::returnIniFile(), QStringLiteral("EXTEXPORT"), QStringLiteral("EXTENDED"),
                                 QStringLiteral("none")),
              QStringLiteral("none"));
}

// The count the callback returns decides: 0 moves the choice from RadioButton3 to RadioButton1, 2
// leaves RadioButton3 as it is. The two settings come first because QPushButton::click() does
// nothing on a disabled button.
TEST_F(ExportForms, LeavingTheDefinitionsWithNoneChoosesAllLinesInOneFile) {
    fs::WriteIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTENDED"), 1);
    fs::WriteIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTCONFIG"), 3);
    int definitions = 0;
    TfrmExtExport dialog(nullptr, [&definitions](QWidget*) { return definitions; });
    child<QPushButton>(dialog, "fbbtnAscii")->click();
    EXPECT_TRUE(child<QRadioButton>(dialog, "RadioButton1")->isChecked());
    definitions = 2;
    // The first click moved the choice away, so RadioButton3 has to be chosen again before the
    // button can be used.
    child<QRadioButton>(dialog, "RadioButton3")->setChecked(true);
    child<QPushButton>(dialog, "fbbtnAscii")->click();
    EXPECT_TRUE(child<QRadioButton>(dialog, "RadioButton3")->isChecked());
}

// A line list of three lines, 11 to 13.
struct ThreeLines {
    std::set<std::int32_t> handles{11, 12, 13};
    // The callbacks hold this, so the object has to outlive each dialog and collection built from
    // it; the tests declare it before them.
    LineRowSource source() {
        LineRowSource s;
        s.createLines = [] {};
        s.rows = [this] {
            std::vector<measuring::list::TLineRow> rows;
            for (std::int32_t h : handles) {
                rows.push_back({h, QStringLiteral("G01 M%1 Halle %1 °C").arg(h)});
            }
            return rows;
        };
        s.rowOf = [this](std::int32_t h, measuring::list::TLineRow& row) {
            if (handles.count(h) == 0) {
                return false;
            }
            row = {h, QStringLiteral("G01 M%1 Halle %1 °C").arg(h)};
            return true;
        };
        return s;
    }
    // Two questions for the collection: whether there are lines at all, and whether a given handle
    // is one of them. Both look at the handles at the time of the call.
    DefinitionLines lines() {
        return {[this] { return !handles.empty(); }, [this](std::int32_t h) { return handles.count(h) > 0; }};
    }
};

// The definition "Halle" of the three lines, stored.
void storeHalle(tExportCollection& collection) {
    int index = -1;
    // The same name is passed for each handle, so all three lines land in one definition; the
    // tests later find a single "Halle" holding 11, 12 and 13.
    for (std::int32_t handle : {11, 12, 13})
        collection.AddExpConf(QStringLiteral("Halle"), index)->Add(handle);
    collection.SaveToFile();
}

// Follows one definition from its typed name to its file: ComboBox1Exit takes the name,
// BitBtn4Click adds the selected available lines, BitBtn5Click removes the selected exported ones,
// and the collection writes the result.
TEST_F(ExportForms, DefinitionsAreNamedChosenInAnyCaseAndFilledWithLines) {
    ThreeLines list;
    tExportCollection collection(folder(), list.lines());
    {
        TfrmQSVExport dialog(nullptr, &collection, list.source());
        EXPECT_EQ(dialog.available()->count(), 3);
        QTest::keyClicks(dialog.names()->lineEdit(), QStringLiteral("Hal/le.1"));
        EXPECT_EQ(dialog.names()->currentText(), QStringLiteral("Halle1"))
            << "characters outside the name set are dropped";
        dialog.ComboBox1Exit();
        ASSERT_NE(dialog.current(), nullptr);
        dialog.available()->item(0)->setSelected(true);
        dialog.available()->item(2)->setSelected(true);
        dialog.BitBtn4Click();
        EXPECT_EQ(dialog.current()->handles(), (std::vector<std::int32_t>{11, 13}));
        EXPECT_EQ(dialog.exported()->count(), 2);
        EXPECT_TRUE(dialog.available()->selectedItems().isEmpty());

        // The pointer is kept to show that the name typed in capitals finds the same definition,
        // not a second one with equal content.
        TOneExpConf* halle = dialog.current();
        dialog.names()->setEditText(QString());
        QTest::keyClicks(dialog.names()->lineEdit(), QStringLiteral("HALLE1"));
        dialog.ComboBox1Exit();
        EXPECT_EQ(dialog.current(), halle);
        EXPECT_EQ(collection.GetCount(), 1);
        dialogs_test::saveScreenshot(&dialog, QStringLiteral("exports_export_configuration"));

        dialog.exported()->item(0)->setSelected(true);
        dialog.BitBtn5Click();
        EXPECT_EQ(dialog.current()->handles(), std::vector<std::int32_t>{13});
        child<QPushButton>(dialog, "OkBtn")->click();
    }
    // Its OK keeps them for "Definition der Exporte", whose OK stores them.
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("Halle1.EXP")));
    EXPECT_EQ(collection.FillStrings(), QStringList{QStringLiteral("Halle1")});
    collection.SaveToFile();
    EXPECT_EQ(fs::fReadIniString(collection.iniFileName(), QStringLiteral("EXPORTDEFINITIONS"),
                                 QStringLiteral("0"), {}),
              QStringLiteral("Halle1"));
    // Little-endian 32-bit numbers: the count 1, then the handle 13 (0x0d).
    EXPECT_EQ(readFile(folder() + QStringLiteral("Halle1.EXP")), QByteArray::fromHex("01000000"
                                                                                     "0d000000"));
}

// Keys and focus go to the combo box itself, as a user's typing reaches it: the name is taken by
// Return (which must not close the dialog through its default button) and by leaving the field.
TEST_F(ExportForms, ANameTypedIntoTheComboBoxCreatesADefinitionOnReturnAndOnLeaving) {
    ThreeLines list;
    tExportCollection collection(folder(), list.lines());
    TfrmQSVExport dialog(nullptr, &collection, list.source());
    dialog.show();
    QTest::keyClicks(dialog.names(), QStringLiteral("Hal/le"));
    QTest::keyClick(dialog.names(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Return closed the dialog";
    ASSERT_NE(dialog.current(), nullptr);
    EXPECT_EQ(collection.GetName(0), QStringLiteral("Halle"));
    dialog.available()->item(1)->setSelected(true);
    child<QPushButton>(dialog, "BitBtn4")->click();
    EXPECT_EQ(dialog.current()->handles(), std::vector<std::int32_t>{12});

    dialog.names()->setEditText(QString());
    QTest::keyClicks(dialog.names(), QStringLiteral("Keller"));
    // The focus event is sent by hand, so the test does not depend on the window system moving the
    // focus; sendEvent returns only after it was handled.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(dialog.names(), &leave);
    EXPECT_EQ(collection.GetCount(), 2);
    ASSERT_NE(dialog.current(), nullptr);
    EXPECT_TRUE(dialog.current()->handles().empty()) << "the new definition is the current one";
    EXPECT_EQ(dialog.names()->count(), 2);
}

// Escape leaves "Exportkonfiguration" from whichever field holds the focus, and its window's close
// does the same: neither stores anything, and the lines moved and the names made there are dropped.
TEST_F(ExportForms, EscapeLeavesTheExportConfigurationWithoutKeepingItsChanges) {
    const std::pair<const char*, std::function<void(TfrmQSVExport&)>> leaveWays[] = {
        {"Escape in the name field", [](TfrmQSVExport& d) { QTest::keyClick(d.names(), Qt::Key_Escape); }},
        {"Escape in the name's line",
         [](TfrmQSVExport& d) { QTest::keyClick(d.names()->lineEdit(), Qt::Key_Escape); }},
        {"Escape in the available lines",
         [](TfrmQSVExport& d) { QTest::keyClick(d.available(), Qt::Key_Escape); }},
        {"Escape in the exported lines",
         [](TfrmQSVExport& d) { QTest::keyClick(d.exported(), Qt::Key_Escape); }},
        {"the window's close", [](TfrmQSVExport& d) { d.close(); }},
    };
    for (const auto& [how, leave] : leaveWays) {
        SCOPED_TRACE(how);
        ThreeLines list;
        tExportCollection collection(folder(), list.lines());
        storeHalle(collection);
        const QByteArray iniFound = readFile(collection.iniFileName());

        TfrmQSVExport dialog(nullptr, &collection, list.source());
        dialog.show();
        dialog.exported()->item(0)->setSelected(true);
        dialog.BitBtn5Click();
        dialog.names()->setEditText(QString());
        QTest::keyClicks(dialog.names(), QStringLiteral("Keller"));
        QTest::keyClick(dialog.names(), Qt::Key_Return);
        // The dialog has changed the collection already, before any OK. Leaving therefore has to
        // restore it, and without this check the test could pass with nothing to restore.
        ASSERT_EQ(collection.GetCount(), 2);

        leave(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(readFile(collection.iniFileName()), iniFound);
        EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("Keller.EXP")));
        EXPECT_EQ(collection.FillStrings(), QStringList{QStringLiteral("Halle")});
        EXPECT_EQ(collection.GetOneExpConf(0)->handles(), (std::vector<std::int32_t>{11, 12, 13}));
    }
}

// The files of the definitions as a reader finds them: bytes, and the file itself (inode and time of
// change), so that a file rewritten with the same bytes counts as touched.
std::map<QString, QString> definitionFiles(const QString& folder) {
    // Maps each file name to one text of content in hex, inode and modification time. Comparing
    // two maps finds a file added or gone as well as one rewritten.
    std::map<QString, QString> files;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.EXP"), QStringLiteral("*.INI")}, QDir::Files)) {
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(file.filePath()).constData(), &status), 0);
        QFile read(file.filePath());
        EXPECT_TRUE(read.open(QIODevice::ReadOnly));
        files[file.fileName()] = QStringLiteral("%1 inode %2 changed %3.%4")
                                     .arg(QString::fromLatin1(read.readAll().toHex()))
                                     .arg(status.st_ino)
                                     .arg(status.st_mtim.tv_sec)
                                     .arg(status.st_mtim.tv_nsec);
    }
    return files;
}

// "Exportkonfiguration" has only its "&Ok", which keeps the definitions for "Definition der Exporte"
// that opened it: no file is written until that dialog's "Ok", and its "Abbruch", Esc or window's
// close leave "ExtExport.INI" and each ".EXP" untouched (the same files, not rewritten) and the
// collection the program saves at its end as it was. A second "Konfigurieren..." left with Escape
// keeps what the first one's OK kept.
TEST_F(ExportForms, TheExportConfigurationsOkStoresNothingUntilTheExportSettingsOk) {
    fs::WriteIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTENDED"), 1);
    fs::WriteIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTCONFIG"), 3);
    // "Ok" comes last: it leaves "Keller.EXP" and a shortened "Halle.EXP" in the folder that all
    // rounds share.
    const std::pair<const char*, std::function<void(QDialog&)>> leaveWays[] = {
        {"Abbruch", [](QDialog& d) { child<QPushButton>(d, "Button2")->click(); }},
        {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"the window's close", [](QDialog& d) { d.close(); }},
        {"Ok", [](QDialog& d) { child<QPushButton>(d, "Button1")->click(); }},
    };
    for (const auto& [how, leave] : leaveWays) {
        SCOPED_TRACE(how);
        const bool stored = std::string(how) == "Ok";
        ThreeLines list;
        tExportCollection collection(folder(), list.lines());
        storeHalle(collection);
        const std::map<QString, QString> filesFound = definitionFiles(folder());
        const QByteArray iniFound = readFile(collection.iniFileName());

        // Runs when fbbtnAscii is clicked, with the settings dialog as parent, and plays the
        // user's part in both openings of the inner dialog. It returns 2, so the case of no
        // definitions does not arise.
        const auto configure = [&](QWidget* over) {
            {
                TfrmQSVExport inner(over, &collection, list.source());
                // Leaves "Halle" with 12 and 13; "Keller" then gets row 1 of the available lines,
                // which is 12.
                inner.exported()->item(0)->setSelected(true);
                inner.BitBtn5Click();
                inner.names()->setEditText(QStringLiteral("Keller"));
                inner.ComboBox1Exit();
                inner.available()->item(1)->setSelected(true);
                inner.BitBtn4Click();
                // Set up before exec(), which does not return until the dialog closes; the click
                // has to come from within its event loop.
                dialogs_test::whenModal([](QWidget* shown) { child<QPushButton>(*shown, "OkBtn")->click(); });
                inner.exec();
            }
            // Opened again and left with Escape: what the first OK kept stays.
            TfrmQSVExport again(over, &collection, list.source());
            // "Dach" is there only until Escape; the check of the names after the click would show
            // it if the second dialog kept anything.
            again.names()->setEditText(QStringLiteral("Dach"));
            again.ComboBox1Exit();
            dialogs_test::whenModal([](QWidget* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
            again.exec();
            return collection.GetCount();
        };
        // The settings dialog gets the collection as well, since its OK writes the definitions and
        // its other ways out put them back.
        TfrmExtExport dialog(nullptr, configure, &collection);
        dialog.show();
        child<QPushButton>(dialog, "fbbtnAscii")->click();
        EXPECT_EQ(collection.FillStrings(), (QStringList{QStringLiteral("Halle"), QStringLiteral("Keller")}));
        EXPECT_EQ(definitionFiles(folder()), filesFound) << "the OK of Exportkonfiguration wrote";

        leave(dialog);
        EXPECT_EQ(dialog.result(), stored ? QDialog::Accepted : QDialog::Rejected);
        if (stored) {
            EXPECT_EQ(readFile(folder() + QStringLiteral("Halle.EXP")), QByteArray::fromHex("02000000"
                                                                                           "0c000000"
                                                                                           "0d000000"));
            EXPECT_EQ(readFile(folder() + QStringLiteral("Keller.EXP")), QByteArray::fromHex("01000000"
                                                                                            "0c000000"));
            EXPECT_EQ(fs::fReadIniString(collection.iniFileName(), QStringLiteral("EXPORTDEFINITIONS"),
                                         QStringLiteral("1"), {}),
                      QStringLiteral("Keller"));
            continue;
        }
        EXPECT_EQ(definitionFiles(folder()), filesFound) << "the files were touched";
        EXPECT_EQ(readFile(collection.iniFileName()), iniFound);
        EXPECT_EQ(collection.FillStrings(), QStringList{QStringLiteral("Halle")});
        EXPECT_EQ(collection.GetOneExpConf(0)->handles(), (std::vector<std::int32_t>{11, 12, 13}));
    }
}

}  // namespace
}  // namespace reports::exports::ui
