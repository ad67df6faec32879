// The cycle dialog of the Y/t diagrams: "..." moving every set path into the chosen folder, the
// warnings that keep a name (a path another diagram uses, too long, two paths made equal), refused
// cycle factors, Cancel keeping every diagram while the chosen folder stays stored, and OK handing
// the records to the diagrams and their lines.
#include "diagrams/ui/dialogs/dia_save_dialog.h"

#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/folders.h"
#include "measuring/line/dline.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;

class DiaSaveDialogTest : public DiagramUiTest {
protected:
    // Makes three diagrams: one saving to alt/A.RLM, one without a path, one saving to alt/C.RLM.
    // The middle one shows that an unset path stays unset.
    void SetUp() override {
        DiagramUiTest::SetUp();
        registerYtDiagram();
        TDiaScroll* area = nullptr;
        openManager(owner, area, multi);
        ASSERT_TRUE(QDir(folder()).mkpath("alt") && QDir(folder()).mkpath("neu"));
        for (const char* path : {"alt/A.RLM", "", "alt/C.RLM"}) {
            TDiaWithTop* d = multi->AddDia(0, true, false);
            ASSERT_NE(d, nullptr);
            d->MorvenauPath = *path ? QDir(folder()).filePath(QString::fromLatin1(path)) : QString();
            diagrams.push_back(d);
        }
        // One diagram alone has a line, on which the OK test reads whether the record went further
        // than the diagram.
        diagrams[0]->AddALine(lines.line(0));
        // Building the diagrams may have raised the need to save, so it is cleared here, and a
        // later NeedToSave() answers for the dialog.
        for (TDiaWithTop* d : diagrams)
            d->SetNTS(false);
        multi->SetNTS(false);
    }
    void TearDown() override {
        diagrams.clear();
        multi.reset();
        owner.reset();
    }
    QString in(const char* relative) const { return QDir(folder()).filePath(QString::fromLatin1(relative)); }
    // Making an item current does not emit itemClicked in Qt, so the signal is emitted by hand to
    // reach the dialog as a real click would.
    void clickRow(TfrmDiaSave& dialog, int row) {
        QTreeWidgetItem* item = dialog.list()->topLevelItem(row);
        dialog.list()->setCurrentItem(item);
        emit dialog.list()->itemClicked(item, 0);
    }
    // setText() does not emit editingFinished either, and the cycle is checked when that signal
    // arrives.
    void typeCycle(TfrmDiaSave& dialog, const QString& text) {
        dialog.cycleEdit()->setText(text);
        emit dialog.cycleEdit()->editingFinished();
    }
    // Reads the dialog's own records, which may differ from the diagrams until OK.
    std::vector<QString> paths(const TfrmDiaSave& dialog) const {
        std::vector<QString> out;
        for (const MorvenauParam& r : dialog.records())
            out.push_back(r.path);
        return out;
    }

    // Declared before the manager, so that it is destroyed after it and the diagrams never outlive
    // their lines.
    FixtureLines lines{1};
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<TMultiDia> multi;
    // Borrowed from the manager, which frees them; TearDown therefore drops the pointers first.
    std::vector<TDiaWithTop*> diagrams;
};

TEST_F(DiaSaveDialogTest, ChoosingAFileMovesEverySetPathAndCancelKeepsTheDiagramsButTheFolder) {
    {
        TfrmDiaSave dialog(multi.get());
        ASSERT_EQ(dialog.list()->topLevelItemCount(), 3);
        EXPECT_EQ(dialog.list()->topLevelItem(0)->text(0), StandardHeaderText(kind::kYt));
        EXPECT_EQ(dialog.fileNameEdit()->text(), in("alt/A.RLM"));
        QString proposed;
        // Takes the place of the file dialog. The answer has no extension, and the dialog adds
        // ".RLM" to it.
        dialog.chooseFile = [&](const QString& proposal) {
            proposed = proposal;
            return in("neu/X");
        };
        dialog.ChooseFileClick();
        EXPECT_EQ(proposed, in("alt/A.RLM"));
        // The selected diagram takes folder and name, the third takes the folder and keeps its
        // name C.RLM, and the empty path is not filled.
        EXPECT_EQ(paths(dialog), (std::vector<QString>{in("neu/X.RLM"), QString(), in("neu/C.RLM")}));
        EXPECT_EQ(dialog.fileNameEdit()->text(), in("neu/X.RLM"));
        // Changes the cycle of the third diagram and leaves the row, so the 4 is in its record
        // before Cancel throws the records away.
        clickRow(dialog, 2);
        typeCycle(dialog, "4");
        clickRow(dialog, 1);
        dialog.show();
        dialogs_test::saveScreenshot(&dialog, "dia_save_dialog");
        dialog.reject();
    }
    EXPECT_EQ(diagrams[0]->MorvenauPath, in("alt/A.RLM"));
    EXPECT_EQ(diagrams[2]->MorvenauPath, in("alt/C.RLM"));
    EXPECT_EQ(diagrams[2]->LocalCycle, 1);
    EXPECT_FALSE(multi->NeedToSave());
    // Compared as QDir, so that a different spelling of the same folder, such as a slash at the
    // end, does not matter.
    EXPECT_EQ(QDir(foundation::settings::welcherPfad(4, false)), QDir(in("neu")));
}

TEST_F(DiaSaveDialogTest, UsedTooLongAndMergedPathsAndBadCyclesAreRefused) {
    // Answers each message box with OK and counts them; without it a warning would wait for a
    // click.
    dialogs_test::BoxAnswerer ok("OK");
    TfrmDiaSave dialog(multi.get());
    const std::vector<QString> before = paths(dialog);
    QString answer;
    dialog.chooseFile = [&](const QString&) { return answer; };

    answer = in("alt/c.rlm");  // the third diagram's file, in other case
    dialog.ChooseFileClick();
    EXPECT_EQ(ok.count(), 1);
    EXPECT_TRUE(ok.lastText().contains(answer)) << ok.lastText().toStdString();
    EXPECT_EQ(dialog.fileNameEdit()->text(), in("alt/A.RLM"));

    answer = in("neu/") + QString(100, 'L') + ".RLM";
    dialog.ChooseFileClick();
    EXPECT_EQ(ok.count(), 2);

    // The second diagram gets "C.RLM" in another folder: moving all into it would merge it with the third.
    clickRow(dialog, 1);
    answer = in("neu/C.RLM");
    dialog.ChooseFileClick();
    EXPECT_EQ(ok.count(), 3);
    // After three refusals no record has changed, not even those that could have been moved
    // without a clash.
    EXPECT_EQ(paths(dialog), before);
    EXPECT_TRUE(dialog.fileNameEdit()->text().isEmpty());

    // Four refused texts bring one warning each, on top of the three above, which makes seven. The
    // field goes back to 1 each time.
    for (const char* refused : {"abc", "0", "-1", ""}) {
        typeCycle(dialog, QString::fromLatin1(refused));
        EXPECT_EQ(dialog.cycleEdit()->text(), "1") << refused;
    }
    EXPECT_EQ(ok.count(), 7);
    EXPECT_EQ(dialog.records()[1].cycleFactor, 1);
    typeCycle(dialog, "3");
    EXPECT_EQ(dialog.records()[1].cycleFactor, 3);
    EXPECT_EQ(dialog.records()[1].cycleSet, 1);
}

TEST_F(DiaSaveDialogTest, OkHandsTheRecordsToTheDiagramsAndTheirLines) {
    TfrmDiaSave dialog(multi.get());
    // The first row is current from the start, so these three entries belong to the first diagram.
    typeCycle(dialog, "5");
    dialog.meanBox()->click();
    dialog.stoppedBox()->click();
    // Another row loads its own record into the fields, so the 5 and the tick must not be carried
    // over.
    clickRow(dialog, 2);
    EXPECT_EQ(dialog.cycleEdit()->text(), "1");
    EXPECT_FALSE(dialog.meanBox()->isChecked());
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(diagrams[0]->LocalCycle, 5);
    EXPECT_TRUE(diagrams[0]->CalcMean);
    EXPECT_EQ(diagrams[0]->MorvenauFlag, 1);
    // The line of the first diagram gets the same cycle and mean setting, so it need not ask its
    // diagram for them.
    EXPECT_EQ(lines.line(0)->getLocalCycle(), 5);
    EXPECT_EQ(lines.line(0)->getCalcMittel(), 1);
    EXPECT_EQ(diagrams[2]->LocalCycle, 1);
    EXPECT_TRUE(multi->NeedToSave());
}

}  // namespace
