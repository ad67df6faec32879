// The named axis configurations through the dialog: a Y/t diagram stored and applied again (keys in
// the file's order with their shifted meaning), replacing and deleting, the cut and refused names, applying
// all or nothing, and the full store.
#include "diagrams/ui/dialogs/axis_config_dialog.h"

#include "dia_ui_support.h"
#include "diagrams/ui/yt_diag.h"
#include "diagrams/yt/axis_params.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folder.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using diagrams_test::DiagramUiTest;

// The tests work on one file, DiaNew.ini in the program folder: they store through the dialog,
// read the raw text or the record store back, or write entries directly and then see what the
// dialog makes of them. The flag given to setDia chooses the page, true for storing and false for
// the list to apply or delete from.
class AxisConfigDialogTest : public DiagramUiTest {
protected:
    QString iniPath() const { return foundation::settings::programmPfad() + "DiaNew.ini"; }
    // A file that cannot be opened reads as empty text. The bytes are taken as UTF-8, which the
    // umlaut in "Kühlhaus" depends on.
    QString iniText() const {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Stores the diagram's settings under the name through the store page.
    void storeAs(TDiag& diagram, const QString& name) {
        TfrmDiaIniDB dialog;
        dialog.setDia(true, diagram);
        dialog.nameEdit()->setText(name);
        dialog.BitBtn1Click();
        // This holds for the full store too: the test with 999 entries gets a message and still an
        // accepted dialog, whereas a refused name leaves it not accepted.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // A diagram with its own bounds on axes 2 and 3 and a bold italic centred header.
    void prepare(TDiag& d) {
        // The whole set is read, changed in two fields and written back, so the axis keeps its
        // other settings.
        const auto bounds = [&d](int axis, double lower, double upper) {
            YAxisSet s = d.getTYAchse(axis).getYAxisSet();
            s.lower = lower;
            s.upper = upper;
            d.getTYAchse(axis).setYAxisSet(s);
        };
        // Values that differ from axis to axis, so that each can be traced to the key it is stored
        // under.
        bounds(2, -5, 45);
        bounds(3, 10, 20);
        QFont f = d.HeaderFont();
        f.setBold(true);
        f.setItalic(true);
        d.SetHeaderFont(f);
        d.SetHeaderAlignment(2);
        d.SetHbText("Kühlhaus");
    }
};

TEST_F(AxisConfigDialogTest, AStoredDiagramIsWrittenUnderTheFilesKeysInOrder) {
    TDiag d;
    prepare(d);
    storeAs(d, "Halle");
    const QStringList lines = iniText().split('\n', Qt::SkipEmptyParts);
    // Returns the lines between the heading and the next one. If the heading is missing, at is -1,
    // the loop does not run and the list is empty.
    const auto section = [&lines](const QString& name) {
        const qsizetype at = lines.indexOf("[" + name + "]");
        QStringList keys;
        for (qsizetype i = at + 1; at >= 0 && i < lines.size() && !lines[i].startsWith('['); ++i)
            keys << lines[i];
        return keys;
    };
    EXPECT_EQ(section("Defaults"), QStringList{"_Entries=1"});
    EXPECT_EQ(section("Index"), QStringList{"Halle=#"});
    const QStringList stored = section("Halle");
    // Six keys for each of three axes, five for the X axis and five for title and font: 18 + 5 + 5
    // = 28.
    ASSERT_EQ(stored.size(), 28) << iniText().toStdString();
    QStringList keys;
    for (const QString& line : stored)
        keys << line.section('=', 0, 0);
    // Order and spelling are compared exactly, including the three t's in "X_HlfGittter". The
    // values are checked apart from the keys, because some stand under the key of another setting.
    EXPECT_EQ(keys,
              (QStringList{"Y1_Min",  "Y1_Max",   "Y1_Haupt",     "Y1_Hilfs",   "Y1_HlfGitter", "Y1_Format",
                           "Y2_Min",  "Y2_Max",   "Y2_Haupt",     "Y2_Hilfs",   "Y2_HlfGitter", "Y2_Format",
                           "Y3_Min",  "Y3_Max",   "Y3_Haupt",     "Y3_Hilfs",   "Y3_HlfGitter", "Y3_Format",
                           "X_Haupt", "X_Hilfs",  "X_HlfGittter", "X_Format",   "X_Zero",       "Titel",
                           "Font",    "FontSize", "FontAttr",     "FontJustify"}));
    // Axis 2's bounds stand under "Y1_Format" and "Y2_Min"; axis 1's format under "Y2_Max".
    for (const char* line : {"Y1_Min=0", "Y1_Max=100", "Y1_Format=-5", "Y2_Min=45", "Y2_Max=1", "Y3_Min=10",
                             "Y3_Max=20", "Titel=Kühlhaus", "FontAttr=3", "FontJustify=3"})
        EXPECT_TRUE(stored.contains(QString::fromUtf8(line))) << line << "\n"
                                                              << stored.join('\n').toStdString();

    // Applied to another diagram, it takes the settings back.
    TDiag other;
    TfrmDiaIniDB dialog;
    dialog.setDia(false, other);
    ASSERT_EQ(dialog.list()->count(), 1);
    // HelpBtnClick is the handler that applies the chosen entry; with a single entry it needs no
    // selection from the test.
    dialog.HelpBtnClick();
    EXPECT_EQ(other.GetHbText(), "Kühlhaus");
    // Reading follows the same shifted order as writing: -5 stands under "Y1_Format" and still
    // returns to axis 2 as its lower bound.
    EXPECT_EQ(other.getTYAchse(2).getYAxisSet().lower, -5);
    EXPECT_EQ(other.getTYAchse(3).getYAxisSet().upper, 20);
    EXPECT_TRUE(other.HeaderFont().italic());
    // Stored as FontJustify=3 and read back as 2, so the difference of one is undone on the way
    // in.
    EXPECT_EQ(other.HeaderAlignment(), 2);
    dialog.show();
    dialogs_test::saveScreenshot(&dialog, "axis_config_dialog_list");
}

TEST_F(AxisConfigDialogTest, SameNamesReplaceLongNamesAreCutAndDeletingTheLastLeavesNothingToApply) {
    TDiag d;
    d.SetHbText("eins");
    storeAs(d, "Halle");
    d.SetHbText("zwei");
    storeAs(d, "Halle");
    const QString longName = "ABCDEFGHIJKLMNOPQRSTU";  // 21 characters
    storeAs(d, longName);
    // Also 21 characters and different only in the last. Both names are cut to the same 20, so the
    // second replaces the first and four stores leave two entries.
    storeAs(d, longName.left(20) + "X");
    IniRecordStore store(iniPath());
    EXPECT_EQ(store.names(), (QStringList{"Halle", longName.left(20)}));
    EXPECT_EQ(IniRecordStore::recordName(*store.read("Halle")), "Halle");
    EXPECT_TRUE(iniText().contains("Titel=zwei"));
    EXPECT_FALSE(iniText().contains("Titel=eins"));
    EXPECT_TRUE(iniText().contains("_Entries=2"));

    {
        // Each deletion asks for confirmation, which is answered with YES; two deletions therefore
        // make a count of 2.
        dialogs_test::BoxAnswerer yes("YES");
        TfrmDiaIniDB dialog;
        dialog.setDia(false, d);
        dialog.DeleteBtnClick();
        // The entry left after the first deletion has to be selected by itself, otherwise this
        // call would have nothing to delete.
        dialog.DeleteBtnClick();
        EXPECT_EQ(yes.count(), 2);
        EXPECT_EQ(dialog.list()->count(), 0);
    }
    EXPECT_TRUE(iniText().contains("_Entries=0"));
    EXPECT_TRUE(IniRecordStore(iniPath()).names().isEmpty());

    TDiag other;
    other.SetHbText("bleibt");
    TfrmDiaIniDB dialog;
    dialog.setDia(false, other);
    EXPECT_FALSE(dialog.applyButton()->isEnabled());
    // Called directly despite the disabled button: the handler itself must do nothing when the
    // list is empty.
    dialog.HelpBtnClick();
    EXPECT_EQ(other.GetHbText(), "bleibt");
}

TEST_F(AxisConfigDialogTest, NamesTheFileCannotKeepAndBadFieldsAreRefusedWithAMessage) {
    TDiag d;
    // A name serves as a section heading and as a key under [Index], so brackets, an equals sign,
    // a line break or blanks at either end would not come back as typed.
    for (const char* name : {"a]b", "[x", "k=v", " vorne", "hinten ", "zwei\nZeilen"}) {
        // A new answerer for each name, so that every count starts at 0.
        dialogs_test::BoxAnswerer ok("OK");
        TfrmDiaIniDB dialog;
        dialog.setDia(true, d);
        dialog.nameEdit()->setText(QString::fromUtf8(name));
        dialog.BitBtn1Click();
        EXPECT_EQ(ok.count(), 1) << name;
        EXPECT_NE(dialog.result(), QDialog::Accepted) << name;
    }
    EXPECT_TRUE(IniRecordStore(iniPath()).names().isEmpty());

    // One integer field that holds no integer: nothing of the configuration is applied.
    storeAs(d, "Kaputt");
    // Y3_Max is valid and comes before the bad FontSize. Applying field by field would already
    // have put 77 on axis 3, which the check of the upper bound would show.
    foundation::settings::IniFile(iniPath()).writeString("Kaputt", "Y3_Max", "77");
    foundation::settings::IniFile(iniPath()).writeString("Kaputt", "FontSize", "groß");
    TDiag target;
    target.SetHbText("vorher");
    const double upperBefore = target.getTYAchse(3).getYAxisSet().upper;
    dialogs_test::BoxAnswerer ok("OK");
    TfrmDiaIniDB dialog;
    dialog.setDia(false, target);
    dialog.HelpBtnClick();
    EXPECT_EQ(ok.count(), 1);
    EXPECT_TRUE(ok.lastText().contains("Kaputt")) << ok.lastText().toStdString();
    EXPECT_EQ(target.getTYAchse(3).getYAxisSet().upper, upperBefore);
    EXPECT_EQ(target.GetHbText(), "vorher");
}

TEST_F(AxisConfigDialogTest, TheThousandthConfigurationIsRefused) {
    // 999 entries written straight into the file, as a long-used store would hold them.
    foundation::settings::IniFile(iniPath()).update([](foundation::settings::IniDocument& doc) {
        // Fills the store to its limit with K0 to K998, all in one update of the file.
        for (int i = 0; i < IniRecordStore::kMaxEntries; ++i) {
            doc.setValue("Index", QString("K%1").arg(i), "#");
            doc.setValue(QString("K%1").arg(i), "Titel", "t");
        }
        doc.setValue("Defaults", "_Entries", "999");
    });
    TDiag d;
    // One answerer covers both stores below: the refusal of "Neu" brings the count to 1, and
    // replacing "K5" must leave it there.
    dialogs_test::BoxAnswerer ok("OK");
    storeAs(d, "Neu");
    EXPECT_EQ(ok.count(), 1);
    IniRecordStore store(iniPath());
    EXPECT_EQ(store.names().size(), 999);
    EXPECT_FALSE(store.read("Neu"));
    // Replacing one that is there still works.
    storeAs(d, "K5");
    EXPECT_EQ(ok.count(), 1);
    EXPECT_TRUE(store.read("K5"));

    TfrmDiaIniDB dialog;
    dialog.setDia(true, d);
    dialog.nameEdit()->setText("Neue Konfiguration");
    dialog.show();
    dialogs_test::saveScreenshot(&dialog, "axis_config_dialog_store");
}

}  // namespace
