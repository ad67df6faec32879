// The system-table block in a document: written by hand from the layout, loaded and saved, and merged
// from another document.

#include "foundation/app/user_messages.h"
#include "logger/images/image_factory.h"
#include "logger/support/block_bytes.h"
#include "logger/support/recording_line_list.h"
#include "logger/tables/systemtabelle.h"

#include <gtest/gtest.h>

namespace logger::tables {
namespace {

using testing::Bytes;
using testing::Sink;
using testing::Stream;

// Records the registrations of channels.
class RecordingRegistrar : public ChannelRegistrar {
public:
    struct Call {
        std::int32_t canId;
        int channel;
        bool derived;
        bool inNetwork;
        const images::tIxon200Kanal* object;
    };
    bool AddIxonToKanalListe(std::int32_t canId, int channel, bool, bool derived, bool inNetwork,
                             std::uint8_t, std::shared_ptr<const images::tIxon200Kanal> object,
                             const QString&) override {
        calls.push_back({canId, channel, derived, inNetwork, object.get()});
        return answer;
    }
    void SetNTS(bool changed) override { nts.push_back(changed); }
    void createLines() override { ++linesCreated; }
    std::vector<Call> calls;
    int linesCreated = 0;
    std::vector<bool> nts;
    bool answer = true;
};

// A two-channel logger image whose channel ranges are 0 .. high1 and 0 .. high2.
QByteArray rangedImageBytes(float low1, float high1, float high2) {
    auto image = images::createImageForTypeCode(1);
    image->getKanal(1)->setDarstellungsgroesse_min(low1);
    image->getKanal(1)->setDarstellungsgroesse_max(high1);
    image->getKanal(2)->setDarstellungsgroesse_max(high2);
    const auto bytes = image->getEEPromData();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

Bytes& networkBlock(Bytes& b, const std::vector<std::pair<std::int32_t, QByteArray>>& devices,
                    const QByteArray& phone) {
    b.u32(0xEAF41555).i16(static_cast<std::int16_t>(devices.size()));
    for (const auto& [id, image] : devices)
        b.i32(id).shortString("Geraet " + QByteArray::number(id), 40).u8(1).u8(1).zeros(50).raw(image);
    return b.u32(0xFACDB915).text(phone).u32(0xCC0B7967).text("").u32(0xCC0B7831).u8(0);
}

struct Document {
    Bytes b;
    int countAt = 0;
    Document() {
        const QByteArray five = rangedImageBytes(0, 100, 50);
        const QByteArray eight = rangedImageBytes(-5, 5, 5);
        b.u32(0xAB4975A7);
        networkBlock(b, {{5, five}, {8, eight}}, "");
        countAt = b.size();
        b.i16(2);
        b.i32(1000001).shortString("Halle", 40);
        networkBlock(b, {{5, five}}, "0123");
        b.i32(1000002).shortString("Keller", 40);
        networkBlock(b, {{8, eight}}, "");
    }
};

TEST(SystemTableBlock, TwoTablesLoadWithTheirHandlesAndSaveByteForByte) {
    const Document doc;
    Stream in(doc.b.data);
    BlockReader reader(in.io());
    TSystemtabelle tables;
    RecordingRegistrar registrar;
    tables.setChannelRegistrar(&registrar);
    tables.LoadFromFile(reader);
    ASSERT_FALSE(reader.failed()) << reader.error().toStdString();
    EXPECT_EQ(in.pos(), doc.b.size());
    EXPECT_FALSE(tables.GetNTS());

    ASSERT_EQ(tables.GetCount(), 2);
    EXPECT_EQ(tables.GetHandle(0), 1000001);
    EXPECT_EQ(tables.getHandleName(1000002), "Keller");
    EXPECT_EQ(tables.getIxonArray(1000001)->phone(), "0123");
    EXPECT_EQ(tables.master()->GetCount(), 2);

    // The channels are bound once: channel n and, as it answered true, n+100 and n+200, each to the
    // master image's channel.
    ASSERT_EQ(registrar.calls.size(), 12u);
    EXPECT_EQ(registrar.nts, (std::vector<bool>{false}));
    const auto& first = registrar.calls[0];
    EXPECT_EQ(first.canId, 5);
    EXPECT_EQ(first.channel, 1);
    EXPECT_FALSE(first.derived);
    EXPECT_TRUE(first.inNetwork);
    EXPECT_EQ(first.object, tables.getEEPromData(5)->getKanal(1));
    EXPECT_EQ(registrar.calls[1].channel, 101);
    EXPECT_TRUE(registrar.calls[1].derived);
    EXPECT_EQ(registrar.calls[2].channel, 201);
    EXPECT_EQ(registrar.calls[2].object, first.object);

    Sink out;
    ASSERT_TRUE(tables.SaveToFile(out.io()));
    EXPECT_EQ(out.bytes().toHex(), doc.b.data.toHex());

    // Handles drawn later never meet the restored ones.
    tables.Add("Neu");
    EXPECT_GT(tables.GetHandle(2), 1000002);
}

TEST(SystemTableBlock, AMissingOrCutBlock) {
    const Document doc;
    {
        Bytes other;
        other.u32(0x12345678);
        Stream in(other.data);
        BlockReader reader(in.io());
        TSystemtabelle tables;
        tables.Add("Bleibt");
        tables.LoadFromFile(reader);
        EXPECT_EQ(in.pos(), 0);
        EXPECT_EQ(tables.GetCount(), 1);
    }
    {
        // The block ends after the master: the master is read, no table, nothing bound.
        Stream in(doc.b.data.left(doc.countAt));
        BlockReader reader(in.io());
        TSystemtabelle tables;
        RecordingRegistrar registrar;
        tables.setChannelRegistrar(&registrar);
        tables.LoadFromFile(reader);
        EXPECT_FALSE(reader.failed());
        EXPECT_EQ(tables.master()->GetCount(), 2);
        EXPECT_EQ(tables.GetCount(), 0);
        EXPECT_TRUE(registrar.calls.empty());
    }
    {
        // A table record cut short is a format error.
        Stream in(doc.b.data.left(doc.countAt + 2 + 20));
        BlockReader reader(in.io());
        TSystemtabelle tables;
        tables.LoadFromFile(reader);
        EXPECT_TRUE(reader.failed());
    }
}

// Merging a document: its tables are not taken over; its devices wait in the join list, their display
// ranges go to the lines at once, one warning tells of differing ranges, and EndMerge widens the ranges
// and takes the new devices in.
TEST(SystemTableBlock, MergingAnotherDocument) {
    struct Case {
        const char* what;
        bool showMessage;
        bool warned;  // PrepareJoin
        int warnings;
    };
    for (const Case c : {Case{"shown", true, false, 1}, Case{"not shown", false, false, 0},
                         Case{"warned before", true, true, 0}}) {
        SCOPED_TRACE(c.what);
        logger::testing::RecordingLineList lines;
        lines.line(5, 1);
        lines.line(5, 101);
        lines.line(5, 201);
        QStringList warnings;
        const foundation::app::ScopedMessageReceiver receiver([&](const foundation::app::UserMessage& m) {
            if (m.kind == foundation::app::MessageKind::Warning)
                warnings << m.text;
        });

        TSystemtabelle tables;
        RecordingRegistrar registrar;
        tables.setChannelRegistrar(&registrar);
        tables.Add("Eigen");
        tables.addCanID(tables.GetHandle(0), 5, 1);
        auto own = images::createImageForTypeCode(1);
        own->getKanal(1)->setDarstellungsgroesse_max(100.0f);
        own->getKanal(2)->setDarstellungsgroesse_max(50.0f);
        tables.SetEEPromData(5, *own);
        tables.SetShowJoinMessage(c.showMessage);
        tables.PrepareJoin(c.warned);

        Bytes other;
        other.u32(0xAB4975A7);
        networkBlock(other, {{5, rangedImageBytes(-10, 120, 40)}, {13, rangedImageBytes(0, 1, 1)}}, "");
        other.i16(1).i32(77).shortString("Fremd", 40);
        networkBlock(other, {{13, rangedImageBytes(0, 1, 1)}}, "");
        Stream in(other.data);
        BlockReader reader(in.io());
        tables.DazuLaden(reader);
        ASSERT_FALSE(reader.failed());
        EXPECT_EQ(in.pos(), other.size());

        EXPECT_EQ(tables.GetCount(), 1);  // no table of the merged document
        EXPECT_EQ(warnings.size(), c.warnings);
        EXPECT_EQ(lines.line(5, 101).mergeMin, -10.0f);
        EXPECT_EQ(lines.line(5, 201).mergeMax, 120.0f);
        EXPECT_EQ(tables.getEEPromData(5)->getKanal(1)->getDarstellungsgroesse_min(), 0.0f);
        EXPECT_FALSE(tables.GetCanIDExists(13));

        registrar.calls.clear();
        tables.JoinListReconnectChannels();
        EXPECT_EQ(registrar.calls.size(), 12u);  // devices 5 and 13 of the join list
        registrar.calls.clear();
        tables.EndMerge();
        const auto merged = tables.getEEPromData(5);
        EXPECT_EQ(merged->getKanal(1)->getDarstellungsgroesse_min(), -10.0f);
        EXPECT_EQ(merged->getKanal(1)->getDarstellungsgroesse_max(), 120.0f);
        EXPECT_EQ(merged->getKanal(2)->getDarstellungsgroesse_max(), 50.0f);  // the wider one stays
        EXPECT_TRUE(tables.GetCanIDExists(13));
        EXPECT_FALSE(tables.master()->GetNTS());
        EXPECT_EQ(registrar.calls.size(), 12u);  // everything bound again
    }
}

}  // namespace
}  // namespace logger::tables
