// The stored form of the display containers in a diagram list block: hand-written blocks of every
// kind load and save the same bytes, and damaged counts and cut item blocks are reported without a
// half-read item staying at a line.
#include "diagrams/ui/containers/bar_graph.h"
#include "diagrams/ui/containers/digi_graph.h"
#include "diagrams/ui/containers/digi_panel.h"
#include "diagrams/ui/containers/grid_graphs.h"

#include "../line_fixture_list.h"
#include "../record_fixture.h"
#include "dia_ui_support.h"
#include "foundation/app/message_recorder.h"
#include "diagrams/dia_list_block.h"
#include "diagrams/items/bar_rules.h"
#include "diagrams/items/led_record.h"
#include "diagrams/ui/dia_factory.h"
#include "measuring/line/dline.h"

#include <QBuffer>

#include <memory>
#include <optional>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;

// A window record at the given bounds (the fixture's other fields).
QByteArray windowAt(std::int32_t handle, QRect r, std::uint32_t background) {
    // Starts from a complete record and overwrites the handle at byte 0, the background at 5 and
    // the bounds as four 16-bit numbers from 27 on. Positions and sizes must therefore fit 16
    // bits.
    QByteArray b = windowRecordFixture();
    poke32(b, 0, static_cast<std::uint32_t>(handle));
    poke32(b, 5, background);
    poke16(b, 27, static_cast<std::int16_t>(r.x()));
    poke16(b, 29, static_cast<std::int16_t>(r.y()));
    poke16(b, 31, static_cast<std::int16_t>(r.width()));
    poke16(b, 33, static_cast<std::int16_t>(r.height()));
    return b;
}

// The tagged reference block of one line.
QByteArray refTo(TDLine& line) {
    // The length is 4 bytes of tag, 2 of count and 12 for one reference: 4 + 2 + 12 = 18. The
    // reference holds the line's handle, device and channel, so the loader can find the fixture's
    // line again.
    QByteArray b(18, '\0');
    poke32(b, 0, 0xED617968);
    poke16(b, 4, 1);
    poke32(b, 6, static_cast<std::uint32_t>(line.identity().LineHandle));
    poke32(b, 10, static_cast<std::uint32_t>(line.getGeraet()));
    poke32(b, 14, static_cast<std::uint32_t>(line.getKanalNumber()));
    return b;
}

template <std::size_t N>
QByteArray bytesOf(const std::array<std::uint8_t, N>& record) {
    // Copies the bytes, so the result may outlive a temporary record passed in.
    return QByteArray(reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(N));
}

// Where two blocks first differ (-1 when equal), for the failure message.
qsizetype firstDifference(const QByteArray& a, const QByteArray& b) {
    // When one block is the beginning of the other, the answer is the shorter length: "abc" and
    // "abcd" differ at 3.
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? -1 : std::min(a.size(), b.size());
}

QByteArray count16(std::int16_t n) {
    QByteArray b(2, '\0');
    poke16(b, 0, n);
    return b;
}

// A container block: its window record, the item count, the items, its header record.
QByteArray containerBlock(std::int16_t n, const QByteArray& items) {
    // The header record comes after the items, so the reader reaches it at the right place only if
    // each item took exactly its own bytes.
    return windowAt(7, {30, 40, 450, 300}, 0xFF00000F) + count16(n) + items + headerRecordFixture("Anzeige");
}

// A diagram list block of one diagram with its tail (focus 0, no arrangement).
QByteArray listBlock(std::int32_t kindCode, const QByteArray& block) {
    // The block is put together by hand, so that a mistake made alike in the program's writing and
    // reading cannot hide. The tail is zero except for its tag.
    QByteArray b = count16(1);
    QByteArray code(4, '\0');
    poke32(code, 0, static_cast<std::uint32_t>(kindCode));
    QByteArray tail(263, '\0');
    poke32(tail, 0, kDiagramListTailTag);
    return b + code + block + tail;
}

// The rectangles come in item order, so their index matches the index of the line.
std::vector<QRect> itemGeometries(const TDisplayContainer& c) {
    std::vector<QRect> rects;
    c.DigiForAll([&rects](int, TDiaBasis& it) {
        rects.push_back(it.geometry());
        return -1;
    });
    return rects;
}

class ContainerStoreTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        // The kinds must be registered before createDiagram can make a container for a stored kind
        // code.
        registerDisplayContainers();
        host = std::make_unique<QWidget>();
        messages.emplace();
    }
    void TearDown() override {
        // The containers are children of the host but owned by this list. They must go first, or
        // the host would delete them and the list would delete them again.
        loaded.clear();
        host.reset();
        // Takes the kinds out of the shared registry again, so that other tests do not find them
        // there.
        for (int index : {2, 3, 4, 5, 7, 8})
            registerDiagramKind(index, nullptr);
        messages.reset();
        DiagramUiTest::TearDown();
    }
    // Reads a list block into new diagrams; what the list reader says.
    DiagramListRead load(QByteArray bytes) {
        // The bytes are passed by value because QBuffer reads from an array that must last until
        // the reading is done.
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        return readDiagramList(in, [this](std::int32_t kindCode, QIODevice& stream) {
            // The stored kind code is one higher than the index the factory uses.
            TDiaWithTop* d = createDiagram(kindCode - 1, host.get());
            if (!d)
                return EntryRead::Unknown;
            // The container goes into the list before it is read. A failed load is thus still
            // owned, and the tests can look at what it left behind.
            loaded.emplace_back(static_cast<TDisplayContainer*>(d));
            return d->LoadFromFile(stream) ? EntryRead::Read : EntryRead::Damaged;
        });
    }
    // Writes count, kind, container and tail in the same order as listBlock, but with the
    // program's own functions, so that the two forms can be compared byte for byte.
    QByteArray saved(TDisplayContainer& d) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        writeDiagramListCount(out, 1);
        writeDiagramKind(out, d.Kennung());
        d.SaveToFile(out);
        writeDiagramListTail(out, 0, 0);
        return out.data();
    }
    // The item blocks of a kind for lines 0 and 1, sized as the kind's new items are (displays and
    // bars size themselves) or as given.
    QByteArray itemBlocks(std::int32_t kindCode, int count, const std::vector<QSize>& sizes = {});

    FixtureLines lines{2};
    std::unique_ptr<QWidget> host;
    std::vector<std::unique_ptr<TDisplayContainer>> loaded;
    std::optional<foundation::app::MessageRecorder> messages;

    // The damage reports since the recorder was last (re)started.
    QStringList damage() const { return messages->texts(foundation::app::MessageKind::Error); }
};

QByteArray ContainerStoreTest::itemBlocks(std::int32_t kindCode, int count, const std::vector<QSize>& sizes) {
    // A real container of the kind, used to ask new items for size, colour and digits. It is freed
    // on return and leaves no assignment at the fixture's lines. The fixture holds two lines, so
    // count may be at most 2.
    std::unique_ptr<TDiaWithTop> scratch(createDiagram(kindCode - 1, host.get()));
    auto& sample = static_cast<TDisplayContainer&>(*scratch);
    QByteArray items;
    for (int i = 0; i < count; ++i) {
        TDLine& line = *lines.line(i);
        const QByteArray header = headerRecordFixture(QByteArray("IX05 K") + QByteArray::number(i + 1));
        if (kindCode == kind::kText) {
            // A text item is stored as window and reference alone, with no header record or values
            // after them, and its size is fixed here.
            items += windowAt(20 + i, {i * 120, 0, 120, 60}, 0xFF00000F) + refTo(line);
            continue;
        }
        if (kindCode == kind::kWindRose) {
            items += windowAt(20 + i, {0, i * 150, 150, 150}, 0xFF00000F) + refTo(line) + header;
            continue;
        }
        sample.AddALine(&line);
        TDiaBasis* it = sample.item(i);
        // Sizes given by the caller replace the new item's own. There must be one for each item.
        const QSize size = sizes.empty() ? it->size() : sizes[static_cast<std::size_t>(i)];
        // The items stand side by side: with a width of 116 the second begins at x = 116.
        const QRect r(QPoint(i * size.width(), 0), size);
        items += windowAt(20 + i, r, it->BackGroundColor) + refTo(line) + header;
        if (kindCode == kind::kBar) {
            auto* bar = static_cast<TBar*>(it);
            items += bytesOf(items::barRecord(2, bar->valueAxis().getYAxisSet()));
        } else {
            auto* led = static_cast<TLED*>(it);
            items::LedRecord record = items::ledRecord(led->GetVk(), led->GetNk());
            // The function panel uses the same record as the digital display, with its trend
            // settings put into it. The format is read back in the test below.
            if (kindCode == kind::kFunctionPanel) {
                items::TrendSettings trend;
                trend.mainIndex = 3;
                trend.auxIndex = 1;
                trend.timeAxisValid = true;
                trend.format = QStringLiteral("hh:nn");
                items::putTrendSettings(record, trend);
            }
            items += bytesOf(record);
        }
    }
    return items;
}

TEST_F(ContainerStoreTest, EveryKindLoadsAndSavesTheSameBytesWithoutAFocusFrame) {
    struct Case {
        std::int32_t kindCode;
        int items;
    };
    // The last case is a container without items, where the header record follows the count
    // directly.
    const std::vector<Case> cases = {{kind::kDigital, 2}, {kind::kFunctionPanel, 2}, {kind::kBar, 1},
                                     {kind::kText, 2},    {kind::kWindRose, 2},      {kind::kDigital, 0}};
    for (const Case& c : cases) {
        loaded.clear();
        const auto n = static_cast<std::int16_t>(c.items);
        QByteArray bytes = listBlock(c.kindCode, containerBlock(n, itemBlocks(c.kindCode, n)));
        if (c.kindCode != kind::kText && c.kindCode != kind::kWindRose) {
            // A display takes the size its loaded header and digits give it.
            load(bytes);
            std::vector<QSize> sizes;
            // The first load serves just to measure the items. The block is then built again with
            // these sizes, since a block with other sizes would be saved with the real ones and
            // differ from its source.
            for (const QRect& r : itemGeometries(*loaded.back()))
                sizes.push_back(r.size());
            // Drops the measuring container, so that the front of the list is the one from the
            // load under test.
            loaded.clear();
            bytes = listBlock(c.kindCode, containerBlock(n, itemBlocks(c.kindCode, n, sizes)));
        }
        const DiagramListRead read = load(bytes);
        // Stops before the list is accessed, as a kind that could not be made would leave it
        // empty.
        ASSERT_EQ(read.entriesRead, 1) << c.kindCode << " " << read.error.toStdString();
        ASSERT_EQ(read.tail, ListTail::Whole);
        TDisplayContainer& d = *loaded.front();
        EXPECT_EQ(d.Kennung(), c.kindCode);
        EXPECT_EQ(d.GetLineCount(), c.items);
        EXPECT_EQ(d.GettDLineList().size(), static_cast<std::size_t>(c.items)) << "the items' lines";
        EXPECT_EQ(d.GetHbText(), QStringLiteral("Anzeige"));
        EXPECT_FALSE(d.NeedToSave());
        d.DigiForAll([&](int i, TDiaBasis& it) {
            EXPECT_FALSE(it.focused()) << c.kindCode << " item " << i;
            // The handles are those itemBlocks wrote, which also shows that the items kept their
            // order.
            EXPECT_EQ(it.Diahandle, 20 + i);
            return -1;
        });
        if (c.kindCode == kind::kFunctionPanel) {
            EXPECT_EQ(static_cast<THRLED*>(d.item(1))->trendSettings().format, QStringLiteral("hh:nn"));
        }
        const QByteArray again = saved(d);
        EXPECT_EQ(firstDifference(again, bytes), -1) << c.kindCode << " with " << c.items << " items";
    }
    // Covers all the cases and the measuring loads as well, as the recorder was not started again
    // in between.
    EXPECT_TRUE(damage().empty());
}

TEST_F(ContainerStoreTest, DamagedCountsAndACutItemAreReportedAndNothingHalfReadStaysAtALine) {
    const QByteArray items = itemBlocks(kind::kDigital, 2);

    // No items follow the negative count, so the header comes next. Its text is still read, which
    // shows that the reader stayed in step with the stream.
    const DiagramListRead negative = load(listBlock(kind::kDigital, containerBlock(-1, {})));
    EXPECT_EQ(negative.entriesRead, 1) << "a negative count reads as none";
    EXPECT_EQ(loaded.back()->GetLineCount(), 0);
    EXPECT_EQ(loaded.back()->GetHbText(), QStringLiteral("Anzeige"));
    EXPECT_EQ(damage().size(), 1);

    // Replaces the recorder with a new one, so that the reports counted next come from the next
    // load alone.
    messages.emplace();
    // The largest 16-bit count with two real items behind it. From the third on, the reader finds
    // header and tail bytes where an item should be, and the whole container must be given up.
    const DiagramListRead huge = load(listBlock(kind::kDigital, containerBlock(32767, items)));
    EXPECT_EQ(huge.entriesRead, 0);
    EXPECT_TRUE(huge.damaged);
    EXPECT_EQ(loaded.back()->GetLineCount(), 0);
    EXPECT_FALSE(damage().empty());

    // The second item's reference count claims more than the stream holds.
    messages.emplace();
    QByteArray cut = containerBlock(2, items);
    // The second item's references begin after the container's window (291), the count (2), the
    // first item, which is half of the items' bytes, and the second item's own window (291). The
    // count field lies 4 bytes further on, behind the tag.
    const int secondRefs = 291 + 2 + items.size() / 2 + 291;
    // At 12 bytes each, 1000 references would need 12000 bytes.
    poke16(cut, secondRefs + 4, 1000);
    const DiagramListRead cutRead = load(listBlock(kind::kDigital, cut));
    EXPECT_TRUE(cutRead.damaged);
    EXPECT_EQ(loaded.back()->GetLineCount(), 0);
    EXPECT_FALSE(damage().empty());
    // The failed containers are still in the list here, so the zero shows that the lines were
    // released by the failed load itself and not by a destructor.
    EXPECT_EQ(lines.assigned(0), 0) << "the first item, read whole, went with the container's failure";
    EXPECT_EQ(lines.assigned(1), 0);
}

}  // namespace
