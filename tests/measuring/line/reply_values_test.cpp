// Decoding a logger's measurement reply into the values of a device line, and what a record that no
// query filled gives: nothing, so that the line stores no sample for it.
#include "measuring/line/reply_values.h"

#include "foundation/settings/program_dir_fixture.h"
#include "line_fixture.h"
#include "logger/images/image_factory.h"
#include "logger/images/ixon200.h"
#include "logger/protocol/transfer.h"
#include "measuring/line/dline.h"

#include <gtest/gtest.h>

#include <vector>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::line;
using logger::protocol::MeasurementRecord;
using logger::protocol::ReplyBuffer;
using logger::protocol::ReplyFailure;
using measuring::testing::FakeChannel;

namespace {

// A measured record with these words in slots 1, 2, ...
MeasurementRecord replyWith(const std::vector<std::uint16_t>& words,
                            ReplyFailure failure = ReplyFailure::None) {
    ReplyBuffer b{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const int at = logger::protocol::kValueWordOffsets.at(i);
        b[at] = static_cast<std::uint8_t>(words[i] & 0xFF);
        b[at + 1] = static_cast<std::uint8_t>(words[i] >> 8);
    }
    return logger::protocol::makeMeasurementRecord(b, failure);
}

FakeChannel channel(std::uint8_t logging, std::uint8_t storage) {
    FakeChannel c;  // display range -50 .. 150
    c.logging = logging;
    c.storageMode = storage;
    return c;
}

double scaled(std::uint16_t word) {
    return -50.0 + 200.0 / 65520 * word;
}

void expectValues(const std::optional<IxonValueRecord>& got, double minimum, double maximum, double value,
                  std::uint8_t kind) {
    ASSERT_TRUE(got.has_value());
    EXPECT_DOUBLE_EQ(got->minimum, minimum);
    EXPECT_DOUBLE_EQ(got->maximum, maximum);
    EXPECT_DOUBLE_EQ(got->value, value);
    EXPECT_EQ(got->kind, kind);
}

TEST(ReplyValues, WordsScaleOverTheDisplayRangeAndMarkerWordsGiveMarkers) {
    struct Case {
        std::uint16_t word;
        double value;
    };
    const Case cases[] = {
        {0, -50.0},
        {65520, 150.0},
        {32760, 50.0},
        {0xFFF3, ft::kNoValue},
        {0xFFF4, ft::kDeviceErrorK},
        {0xFFF5, ft::kDeviceErrorX},
        {0xFFF6, ft::kDeviceErrorD},
        {0xFFF7, scaled(0xFFF7)},  // no marker of a device: a value above the range
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RawToData(c.word, -50.0f, 150.0f), c.value) << c.word;
    }
}

TEST(ReplyValues, TwoChannelReplyGivesEachChannelItsOwnSlots) {
    const FakeChannel first = channel(1, 7);   // minimum, maximum, actual
    const FakeChannel second = channel(1, 5);  // minimum, actual
    const MeasurementRecord r = replyWith({100, 200, 300, 400, 500});
    expectValues(ErmittleWerte(r, 1, &first, &second), scaled(100), scaled(200), scaled(300), 0);
    // The second channel's actual value lies in slot 5, behind the first checksum (offset 19).
    expectValues(ErmittleWerte(r, 2, &first, &second), scaled(400), ft::kNoValue, scaled(500), 0);

    // A first channel that does not log takes no slot.
    const FakeChannel idle = channel(0, 7);
    const FakeChannel actualOnly = channel(1, 1);
    expectValues(ErmittleWerte(replyWith({700}), 2, &idle, &actualOnly), ft::kNoValue, ft::kNoValue,
                 scaled(700), 0);
    expectValues(ErmittleWerte(replyWith({700}), 1, &idle, &actualOnly), ft::kNoValue, ft::kNoValue,
                 ft::kNoValue, 0);

    // Per-channel query with storage mode 2: only the maximum.
    expectValues(ErmittleWerte208(replyWith({900}), channel(1, 2)), ft::kNoValue, scaled(900), ft::kNoValue,
                 0);
}

TEST(ReplyValues, AFailedQueryGivesMarkersOfKindOneToLoggingChannelsOnly) {
    const FakeChannel logging = channel(1, 7);
    const FakeChannel idle = channel(0, 7);
    for (ReplyFailure f : {ReplyFailure::Timeout, ReplyFailure::Checksum}) {
        const MeasurementRecord r = replyWith({1, 2, 3, 4, 5, 6}, f);
        expectValues(ErmittleWerte(r, 1, &logging, &idle), ft::kNoValue, ft::kNoValue, ft::kNoValue, 1);
        expectValues(ErmittleWerte(r, 2, &logging, &idle), ft::kNoValue, ft::kNoValue, ft::kNoValue, 0);
        expectValues(ErmittleWerte208(r, logging), ft::kNoValue, ft::kNoValue, ft::kNoValue, 1);
    }
}

// The engine's records of a stopped query and of a logger with nothing to log, handed on as the cycle
// does: the line stores nothing, where the zero words would have read as the low end of the range.
class NotMeasured : public ProgramDirTest {
protected:
    // One cycle step of a primary line: decode, and store what the reply gave.
    void measureInto(TDLine& line, const MeasurementRecord& reply) {
        const std::optional<IxonValueRecord> v =
            ErmittleWerte(reply, 1, image->getKanal(1), image->getKanal(2));
        if (v) {
            TWertRecord r;
            BelegeWertRecord(r, 1000 + line.getAnzahl(), v->kind, v->value);
            r.Min = v->minimum;
            r.Max = v->maximum;
            line.AddDaten(line.getAnzahl() + 1, r);
        }
    }
    MeasurementRecord query() {
        MeasurementRecord r;
        engine.IxonCycle(1, 1, image->getKanal(1), image->getKanal(2), r);
        return r;
    }

    measuring::testing::ScopedServices scoped;
    logger::protocol::TTransfer engine;
    std::unique_ptr<logger::images::TIxon200> image =
        logger::images::createImage(logger::images::ImageKind::Ixon200);
};

TEST_F(NotMeasured, AStoppedQueryAndALoggerWithNothingToLogStoreNoSample) {
    for (int ch : {1, 2}) {
        image->getKanal(ch)->setLoggingModus(1);
        image->getKanal(ch)->setSpeicherModus(1);
        image->getKanal(ch)->setDarstellungsgroesse_min(-50.0f);
        image->getKanal(ch)->setDarstellungsgroesse_max(150.0f);
    }
    TKanalRecord record = measuring::testing::lineRecord(1, 1);
    record.setChannelObject(measuring::testing::unowned(*image->getKanal(1)));
    TDLine line(&record);

    engine.setStopMeasurement(true);
    const MeasurementRecord stopped = query();
    EXPECT_FALSE(stopped.measured());
    measureInto(line, stopped);

    engine.setStopMeasurement(false);
    for (int ch : {1, 2}) {
        image->getKanal(ch)->setLoggingModus(0);
    }
    const MeasurementRecord nothingLogged = query();
    EXPECT_FALSE(nothingLogged.measured());
    measureInto(line, nothingLogged);

    EXPECT_EQ(line.getAnzahl(), 0);
    EXPECT_EQ(line.getLastValue(), ft::kNoValue);

    // The same path stores what a reply gives, word 0 included.
    image->getKanal(1)->setLoggingModus(1);
    measureInto(line, replyWith({0}));
    ASSERT_EQ(line.getAnzahl(), 1);
    EXPECT_DOUBLE_EQ(line.getDatenWert(1), -50.0);
}

}  // namespace
