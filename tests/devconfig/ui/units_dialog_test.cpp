// The units editor over a unit table in a scratch folder: saving before moves and not at closing,
// new records, deleting, and an empty table.

#include "devconfig/ui/units_dialog.h"
#include "config_ui_support.h"
#include "logger/setup/unit_table.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace devconfig::uitest {
namespace {

using devconfig::RecordMove;

using logger::setup::EinheitRecord;
using logger::setup::TEinheitDat;
using ui::TfrmEinheiten;

class UnitsEditor : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        units = std::make_unique<TEinheitDat>(path());
    }
    QString path() const { return dir.filePath("VRGEINH.DAT"); }
    void fill(std::initializer_list<const char*> names) {
        int index = 1;
        for (const char* name : names) {
            EinheitRecord r;
            r.setIndex(index);
            r.setName(QString::fromUtf8(name));
            r.setCode(QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0')));
            ASSERT_TRUE(units->SaveToFilePos(r, index++));
        }
    }
    QString nameAt(int position) const {
        EinheitRecord r;
        units->rtRecNo(position, r);
        return r.name();
    }
    QByteArray fileBytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Typing, so that the field counts as edited.
    static void type(QLineEdit* field, const char* text) {
        field->clear();
        QTest::keyClicks(field, QString::fromUtf8(text));
    }

    QTemporaryDir dir;
    std::unique_ptr<TEinheitDat> units;
};

TEST_F(UnitsEditor, EditsAreSavedByMovesAndLostByClosing) {
    fill({"°C", "bar", "%rF"});
    {
        TfrmEinheiten dialog(*units);
        EXPECT_EQ(dialog.positionText(), "1 / 3");
        EXPECT_EQ(dialog.unitEdit()->text(), "°C");
        type(dialog.unitEdit(), "K");
        dialog.reject();  // closing right after an edit
    }
    EXPECT_EQ(nameAt(1), "°C");

    TfrmEinheiten dialog(*units);
    dialog.show();
    saveScreenshot(&dialog, "devconfig_units_editor");
    type(dialog.unitEdit(), "K");
    dialog.move(RecordMove::Next);
    EXPECT_EQ(nameAt(1), "K");
    EXPECT_EQ(dialog.positionText(), "2 / 3");

    // "neuer Datensatz" and closing adds nothing.
    dialog.move(RecordMove::New);
    EXPECT_EQ(dialog.positionText(), "4 / 3");
    EXPECT_EQ(dialog.indexEdit()->text().toInt(), units->NewMaxIndex());
    EXPECT_TRUE(dialog.unitEdit()->text().isEmpty());
    dialog.move(RecordMove::First);
    EXPECT_EQ(units->MaxRecs(), 3);

    // "nächster Datensatz" on the last record saves it and stays there.
    dialog.move(RecordMove::Last);
    type(dialog.unitEdit(), "mbar");
    dialog.move(RecordMove::Next);
    EXPECT_EQ(dialog.positionText(), "3 / 3");
    EXPECT_EQ(nameAt(3), "mbar");

    // Deleting the last record shows the new last one.
    dialog.deleteClick();
    EXPECT_EQ(dialog.positionText(), "2 / 2");
    EXPECT_EQ(dialog.unitEdit()->text(), "bar");
}

TEST_F(UnitsEditor, AnEmptyTableStaysAtPositionOneAndANewRecordIsWrittenWhole) {
    TfrmEinheiten dialog(*units);
    EXPECT_EQ(dialog.positionText(), "1 / 0");
    dialog.move(RecordMove::Last);
    EXPECT_EQ(dialog.positionText(), "1 / 0");
    dialog.deleteClick();
    EXPECT_EQ(dialog.positionText(), "1 / 0");

    dialog.move(RecordMove::New);
    const int index = dialog.indexEdit()->text().toInt();
    ASSERT_GT(index, 0);
    ASSERT_LT(index, 256);
    type(dialog.unitEdit(), "bar");
    type(dialog.codeEdit(), "BAX");  // two characters at most
    dialog.SpeedButton5Click();
    EXPECT_EQ(dialog.positionText(), "1 / 1");
    QByteArray expected(20, '\0');
    expected[1] = static_cast<char>(index);  // the index: four bytes from byte 1, low byte first
    expected.replace(5, 4,
                     QByteArray("\x03"
                                "bar",
                                4));
    expected.replace(12, 3,
                     QByteArray("\x02"
                                "BA",
                                3));
    EXPECT_EQ(fileBytes().toHex(), expected.toHex());
}

}  // namespace
}  // namespace devconfig::uitest
