// Text instruments: a line picks its value out of a text line of the instrument's memory output, by
// its channel label or by its column of a module table; and the line list reads the text lines out
// of the engine's line buffers.
#include "measuring/line/text_scan.h"

#include "foundation/time/rlm.h"
#include "list_fixture.h"
#include "logger/protocol/line_buffers.h"
#include "measuring/list/text_readout.h"

#include <gtest/gtest.h>

#include <optional>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::testing;
using namespace measuring::line;

namespace {

std::optional<double> pendingValue(const TDLine& line) {
    TWertRecord r;
    if (!line.pendingSample(r)) {
        return std::nullopt;
    }
    return r.Wert;
}

class TextScanning : public ::testing::Test {
protected:
    ListRig rig;
};

TEST_F(TextScanning, ValueAfterTheChannelLabel) {
    const QByteArray hidden = QByteArray(8, '\xFF') + '.' + QByteArray(2, '\0');
    struct Case {
        const char* what;
        QByteArray buffer;
        std::int16_t channel;
        std::optional<double> value;  // handed on; none for a text line
        const char* text;             // what a text line keeps
    };
    const Case cases[] = {
        {"three-digit label, signed value with leading zeros", " 001: +0023.4 C", 1, 23.4, "+0023.4"},
        {"two-digit label; the blank before the value goes", " 01:  -5,5 m", 1, -5.5, " -5,5"},
        {"a label with ! for :", " 002! 7,5 x", 2, 7.5, "7,5"},
        {"the value behind a blanked time and hundredths", hidden + " 001: 21.5 C", 1, 21.5, "21.5"},
        {"leading characters that cannot start a number go", " 004: ~=12 C", 4, 12, "~=12"},
        {"no blank after the value", " 001: 23.4", 1, 1.7e308, ""},
        {"letters only", " 001: abc d", 1, 1.7e308, "abc"},
        {"no label for the channel", " 003: 1 x", 1, 1.7e308, ""},
        {"the value would start beyond the text", "x 001:", 1, 1.7e308, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDLine& value = rig.add(5, c.channel, rig.channel());
        TDLine& text = rig.add(6, c.channel, rig.channel());
        text.composition().IsTextLine = 1;
        text.textScan().LastText = QStringLiteral("old");

        ExtractAndAddmesswert(value, c.buffer);
        ExtractAndAddmesswert(text, c.buffer);
        ASSERT_TRUE(pendingValue(value).has_value());
        EXPECT_DOUBLE_EQ(*pendingValue(value), *c.value);
        EXPECT_FALSE(pendingValue(text).has_value());
        EXPECT_EQ(text.textScan().LastText, QString::fromLatin1(c.text));
        for (const TDLine* l : {&value, &text}) {
            EXPECT_EQ(l->textScan().ScanStart, 0);
            EXPECT_EQ(l->textScan().ScanEnd, 0);
        }
        rig.lines.FreeListe();
    }
    // Where the field lies: from one character after the label to the blank that ends it.
    TDLine& line = rig.add(5, 1, rig.channel());
    ScanOver(line, " 001: +0023.4 C");
    EXPECT_EQ(line.textScan().ScanStart, 7);
    EXPECT_EQ(line.textScan().ScanEnd, 14);
}

TEST_F(TextScanning, ColumnsOfAModuleTable) {
    TDLine& d1c1 = rig.add(1, 1, rig.channel());
    TDLine& d1c2 = rig.add(1, 2, rig.channel());
    TDLine& d2c1 = rig.add(2, 1, rig.channel());
    TDLine& d2c5 = rig.add(2, 5, rig.channel());
    const QByteArray header = "0101:;0102:;0201:";
    for (TDLine* l : {&d1c1, &d1c2, &d2c1, &d2c5}) {
        ScanPlaceTabForModul(*l, header, 1);
    }
    EXPECT_EQ(d1c1.textScan().ScanColumn, 0);
    EXPECT_EQ(d1c2.textScan().ScanColumn, 1);
    EXPECT_EQ(d2c1.textScan().ScanColumn, 2);
    EXPECT_EQ(d2c5.textScan().ScanColumn, 0);

    struct Row {
        QByteArray text;
        std::optional<double> d1c2;
        std::optional<double> d2c1;
    };
    const Row rows[] = {
        {"12:00;1,5;\"7\"", 1.5, 7},
        {"12:01;;8", std::nullopt, 8},  // an empty field: no sample for the row
        {"12:02; abc ;9", 1.7e308, 9},  // no number: the marker
        {"12:03;4", 4, std::nullopt},   // a row without the column
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text.constData());
        for (TDLine* l : {&d1c1, &d1c2, &d2c1, &d2c5}) {
            l->AddDatenWertTemporaer(1, 99);  // the sample of the row before
            ScanOverTabForModul(*l, r.text);
        }
        EXPECT_EQ(pendingValue(d1c2), r.d1c2);
        EXPECT_EQ(pendingValue(d2c1), r.d2c1);
        // Lines without a column are never read.
        EXPECT_EQ(pendingValue(d1c1), 99);
        EXPECT_EQ(pendingValue(d2c5), 99);
    }
}

TEST_F(TextScanning, TheListReadsTheEnginesLineBuffers) {
    using logger::protocol::LineBuffers;
    TDLine& line = rig.add(3, 1, rig.channel());
    TDLine& other = rig.add(3, 2, rig.channel());
    list::TextReadoutListener listener(rig.lines);
    const auto deliver = [&](const QByteArray& text) {
        LineBuffers().allocate(3);
        for (char c : text) {
            LineBuffers().append(3, static_cast<std::uint8_t>(c));
        }
        listener.readLine(3);
        LineBuffers().release(3);
    };
    rig.lines.StartSpLesen();
    listener.SetLoadingModulData(3, 3, false);
    rig.lines.NewAdress(3);
    deliver("DATUM: 05.03.2024");
    deliver("12:00:05.25  001: 21,5 C  002: x C ");
    deliver("12:00:10  001: 22.0 C  002: 3 C ");
    rig.lines.BeendeSpLesen();

    const std::int32_t noon = ft::rlm().ConvertDateTimeToSecs(3, 5, 0, 0, 12, 2024);
    ASSERT_EQ(line.getAnzahl(), 2);
    ASSERT_EQ(other.getAnzahl(), 2);
    TWertRecord r;
    line.getDaten(1, r);
    EXPECT_EQ(r.Zeit, noon + 5);
    EXPECT_EQ(r.Zeit2, 250);
    EXPECT_NEAR(r.Wert, 21.5, 0.01);
    line.getDaten(2, r);
    EXPECT_EQ(r.Zeit, noon + 10);
    EXPECT_NEAR(r.Wert, 22.0, 0.01);
    other.getDaten(1, r);
    EXPECT_EQ(r.Wert, ft::kNoValue);
    other.getDaten(2, r);
    EXPECT_NEAR(r.Wert, 3, 0.01);

    // A module table: header lines, the column header, then rows of fields.
    rig.lines.StartSpLesen();
    listener.SetLoadingModulData(3, 3, true);
    rig.lines.NewAdress(3);
    for (const char* text : {"MODUL", "a", "b", "c", "d", "e",
                             "Datum;Zeit;0301:;0302:", "\"05.03.2024\";\"12:00:07\";1,5;2,5"}) {
        deliver(text);
    }
    rig.lines.BeendeSpLesen();
    ASSERT_EQ(line.getAnzahl(), 3);
    line.getDaten(3, r);
    EXPECT_EQ(r.Zeit, noon + 7);
    EXPECT_NEAR(r.Wert, 1.5, 0.01);
    other.getDaten(3, r);
    EXPECT_NEAR(r.Wert, 2.5, 0.01);  // the row's last character is a value's
}

}  // namespace
