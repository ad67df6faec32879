// The date/time mask editor: the list it shows and writes, the insert buttons and the preview.
#include "diagrams/ui/dialogs/date_mask_dialog.h"

#include "dia_ui_support.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folder.h"
#include "foundation/time/date_mask.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;

// The dialog's clock is fixed to this value, so the preview and the expected text are formatted
// from the same moment and a second passing cannot make them differ.
constexpr std::int32_t kMoment = -250000000;

class DateMaskDialogTest : public DiagramUiTest {
protected:
    // Writes a list with a hole: COUNT says three, but H2 is empty. The dialog has to skip the
    // hole, so it starts with two masks.
    void SetUp() override {
        DiagramUiTest::SetUp();
        const QString section = QStringLiteral("DATETIMEFORMAT");
        foundation::settings::WriteIniInteger(section, QStringLiteral("COUNT"), 3);
        foundation::settings::WriteIniString(section, QStringLiteral("H1"), QStringLiteral("hh:nn"));
        foundation::settings::WriteIniString(section, QStringLiteral("H2"), QString());
        foundation::settings::WriteIniString(section, QStringLiteral("H3"), QStringLiteral("dd.mm.yyyy"));
    }
    // Reads the ini file again at every call, so it tells what has been written and not what an
    // open dialog holds.
    static QStringList stored() { return loadDateMasks(foundation::settings::returnIniFile()).masks(); }
    static QStringList shown(const TfrmDateTimeSettings& d) {
        QStringList items;
        for (int i = 0; i < d.maskField()->count(); ++i)
            items << d.maskField()->itemText(i);
        return items;
    }
};

TEST_F(DateMaskDialogTest, SavedMasksJoinTheListOnceAndOkWritesThemSorted) {
    TfrmDateTimeSettings dialog;
    // The order is sorted and not that of the file: H3 comes before H1, and the empty H2 is gone.
    EXPECT_EQ(shown(dialog), (QStringList{"dd.mm.yyyy", "hh:nn"}));
    EXPECT_EQ(dialog.GetSelected(), QString());

    // "HH:NN" differs from the stored "hh:nn" in case alone and counts as the same mask, so three
    // saves lengthen the list from two to four.
    for (const char* typed : {"nn:ss", "HH:NN", "yy"}) {
        dialog.maskField()->setEditText(QString::fromLatin1(typed));
        dialog.saveClick();
    }
    EXPECT_EQ(shown(dialog), (QStringList{"dd.mm.yyyy", "hh:nn", "nn:ss", "yy"}));
    EXPECT_EQ(dialog.GetSelected(), QStringLiteral("yy"));
    EXPECT_EQ(stored(), (QStringList{"dd.mm.yyyy", "hh:nn"}));  // save only adds to the list

    dialog.OKBtnClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const foundation::settings::IniFile ini(foundation::settings::returnIniFile());
    // The list is written without holes: four masks fill H1 to H4, and the H2 that was empty
    // before now holds one.
    EXPECT_EQ(ini.keys(QStringLiteral("DATETIMEFORMAT")), (QStringList{"COUNT", "H1", "H2", "H3", "H4"}));
    EXPECT_EQ(stored(), (QStringList{"dd.mm.yyyy", "hh:nn", "nn:ss", "yy"}));
}

TEST_F(DateMaskDialogTest, ADeletionIsWrittenAtOnceAndStaysAfterCancel) {
    TfrmDateTimeSettings dialog;
    dialog.SetSelected(QStringLiteral("hh:nn"));
    EXPECT_EQ(dialog.GetSelected(), QStringLiteral("hh:nn"));
    dialog.maskField()->setEditText(QStringLiteral("ss"));
    dialog.deleteClick();  // not in the list: nothing happens
    EXPECT_EQ(stored(), (QStringList{"dd.mm.yyyy", "hh:nn"}));

    dialog.SetSelected(QStringLiteral("hh:nn"));
    dialog.deleteClick();
    EXPECT_EQ(shown(dialog), (QStringList{"dd.mm.yyyy"}));
    EXPECT_EQ(dialog.maskField()->currentText(), QString());
    dialog.maskField()->setEditText(QStringLiteral("nn"));
    // "nn" has reached the list in memory alone, so reject() drops it, while the deletion above
    // was already in the file.
    dialog.saveClick();
    dialog.reject();
    EXPECT_EQ(stored(), (QStringList{"dd.mm.yyyy"}));

    // A mask that is not in the list selects nothing, and the selection reads as empty.
    dialog.SetSelected(QStringLiteral("unknown"));
    EXPECT_EQ(dialog.GetSelected(), QString());
}

TEST_F(DateMaskDialogTest, InsertButtonsReplaceTheSelectionAndThePreviewFollowsTheMask) {
    TfrmDateTimeSettings dialog;
    dialog.setClock([] { return kMoment; });
    // The mask field is still empty here, so the preview falls back on this mask.
    EXPECT_EQ(dialog.preview()->text(),
              foundation::time::formatDateMask(QStringLiteral("dd.mm.yyy hh:nn:ss"), kMoment));

    QLineEdit* edit = dialog.maskField()->lineEdit();
    // The caption "[ ]" stands for a space and is inserted as one, which gives "hh:n d"; the other
    // captions go in as they are.
    for (const char* caption : {"h", "h", ":", "n", "[ ]", "d"})
        dialog.insertFromButton(QString::fromLatin1(caption));
    EXPECT_EQ(edit->text(), QStringLiteral("hh:n d"));
    // Selects "hh", so the next insert replaces two characters with one instead of adding at the
    // cursor.
    edit->setSelection(0, 2);
    dialog.insertFromButton(QStringLiteral("s"));
    EXPECT_EQ(edit->text(), QStringLiteral("s:n d"));
    EXPECT_EQ(dialog.preview()->text(), foundation::time::formatDateMask(QStringLiteral("s:n d"), kMoment));

    // Thirty characters and one more insert end at exactly kMaskLength, so a button cannot push
    // the mask past the limit.
    edit->setText(QString(30, QLatin1Char('d')));
    dialog.insertFromButton(QStringLiteral("m"));
    EXPECT_EQ(edit->text().size(), TfrmDateTimeSettings::kMaskLength);

    // The timer that keeps the preview moving runs as soon as the dialog exists, once a second,
    // without the dialog being shown.
    const auto* timer = dialog.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    edit->setText(QStringLiteral("dd.mm.yyyy"));
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("date_mask_dialog"));
}

}  // namespace
