// The statistics bar diagram: three bars of the current line, stepping through the lines, the range
// command, its stored form (also when no stored line resolves) and the bars moving on when the
// current line goes, and the bars' headers following a language change.
#include "diagrams/ui/containers/meridian_graph.h"

#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/dia_list_block.h"
#include "diagrams/items/bar_rules.h"
#include "diagrams/ui/containers/grid_graphs.h"
#include "diagrams/ui/dia_factory.h"
#include "foundation/text/catalogue_fixture.h"
#include "foundation/text/catalogue_user.h"
#include "foundation/text/lang.h"
#include "foundation/text/language_switcher.h"
#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>

#include <cmath>

#include <memory>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;

// Tests a diagram that shows one current line of its list as three bars: minimum, maximum and mean
// over a time range. Commands, new samples and the end of a measurement set the range or renew the
// bars, while the speed bar buttons and the removal of lines change which line is current.
// getNowLine counts from 1 and gives 0 once no line is left. Sample times are seconds counted from
// kMeridianT0, which is 530 days of 86400 seconds, and the three fixture lines differ by a factor
// of ten, so a bar's value also tells its line.
constexpr std::int32_t kMeridianT0 = 530 * 86400;

// Lines that no longer resolve (a document opened with other loggers).
class NoLines final : public DiagramLines {
public:
    // Both lookups fail, so a stored line is found neither by its handle nor by its device and
    // channel.
    TDLine* FindALineByHandle(std::int32_t) override { return nullptr; }
    TDLine* FindALineByDeviceAndChannel(std::int32_t, std::int32_t) override { return nullptr; }
    bool HasLines() override { return false; }
    bool HasDatas() override { return false; }
    std::vector<TDLine*> allLines() override { return {}; }
};

class MeridianTest : public DiagramUiTest {
protected:
    // Line l gets (i + 1) * 10^l at minute i, so the third sample of the second line is 30. The
    // samples reach from kMeridianT0 to 240 seconds after it.
    void SetUp() override {
        DiagramUiTest::SetUp();
        host = std::make_unique<QWidget>();
        // A: 1..5, B: 10..50, C: 100..500, one sample a minute.
        for (int l = 0; l < 3; ++l)
            for (int i = 0; i < 5; ++i)
                addSample(*lines.line(l), kMeridianT0 + 60 * i, (i + 1) * std::pow(10.0, l));
    }
    // The graphs are children of host and are also held by a unique_ptr in the test body. They
    // have to be gone before host is, or they would be deleted twice.
    void TearDown() override {
        host.reset();
        DiagramUiTest::TearDown();
    }
    // The count may be at most 3, the number of fixture lines. The first line of the list becomes
    // the current one.
    std::unique_ptr<TMeridianBarGraph> withLines(int count) {
        auto d = std::make_unique<TMeridianBarGraph>(host.get());
        std::vector<TDLine*> list;
        for (int i = 0; i < count; ++i)
            list.push_back(lines.line(i));
        d->SettDLineList(list);
        return d;
    }
    static std::vector<TDLine*> shown(const TMeridianBarGraph& d) {
        std::vector<TDLine*> s;
        // Returning -1 lets the walk go on to the next bar. The cast relies on every part of this
        // graph being a TBar.
        d.DigiForAll([&s](int, TDiaBasis& bar) {
            s.push_back(static_cast<TBar&>(bar).ReturnLine());
            return -1;
        });
        return s;
    }
    FixtureLines lines{3};
    std::unique_ptr<QWidget> host;
};

TEST_F(MeridianTest, ThreeBarsShowTheCurrentLineAndTheButtonsStepWithinTheLines) {
    auto d = withLines(3);
    ASSERT_EQ(d->GetLineCount(), 3);
    // The bars stand in the order minimum, maximum, mean; the other tests address them by these
    // indices.
    EXPECT_EQ(d->GetBar(0)->barType(), items::kBarMinimum);
    EXPECT_EQ(d->GetBar(1)->barType(), items::kBarMaximum);
    EXPECT_EQ(d->GetBar(2)->barType(), items::kBarMean);
    TDLine* a = lines.line(0);
    TDLine* c = lines.line(2);
    EXPECT_EQ(shown(*d), (std::vector<TDLine*>{a, a, a}));
    d->DiaBasisSpeedBarSpeedButtonpressed(5);
    EXPECT_EQ(d->getNowLine(), 1) << "before the first stays";
    for (int press = 0; press < 3; ++press)
        d->DiaBasisSpeedBarSpeedButtonpressed(6);
    EXPECT_EQ(d->getNowLine(), 3) << "past the last stays";
    EXPECT_EQ(shown(*d), (std::vector<TDLine*>{c, c, c}));
    EXPECT_EQ(d->speedBar()->property("caption").toString(), TDLineView(*c).getErstelletext(0x1000));
}

TEST_F(MeridianTest, CommandTwoShowsTheRangeAndOtherCommandsOnlyKeepIt) {
    auto d = withLines(1);
    // From 60 to 180 seconds the first line has the samples 2, 3 and 4, hence minimum 2, maximum 4
    // and mean 3.
    EXPECT_TRUE(d->CmdForMeridianDia(*d, 2, kMeridianT0 + 60, kMeridianT0 + 180, false));
    EXPECT_NEAR(d->GetBar(0)->GetZahl(), 2.0, 0.01) << "minimum of samples 2..4 (stored values are packed)";
    EXPECT_NEAR(d->GetBar(1)->GetZahl(), 4.0, 0.01);
    EXPECT_NEAR(d->GetBar(2)->GetZahl(), 3.0, 0.01);
    // Command 0 answers false, but the graph takes over the range all the same.
    EXPECT_FALSE(d->CmdForMeridianDia(*d, 0, kMeridianT0, kMeridianT0 + 60, false));
    EXPECT_EQ(d->fromTime(), kMeridianT0);
    EXPECT_EQ(d->toTime(), kMeridianT0 + 60);
}

TEST_F(MeridianTest, ANewValueTakesTheLinesWholeRangeAndTheHeaderHasNoHint) {
    auto d = withLines(2);
    // Starts with a narrow range, so that the widening caused by the new sample can be seen.
    d->CmdForMeridianDia(*d, 2, kMeridianT0 + 60, kMeridianT0 + 120, false);
    // The sample goes to the second line while the first is current. The range still grows to 300
    // seconds, although the first line ends at 240.
    addSample(*lines.line(1), kMeridianT0 + 300, 70);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(d->fromTime(), kMeridianT0);
    EXPECT_EQ(d->toTime(), kMeridianT0 + 300);
    EXPECT_NEAR(d->GetBar(1)->GetZahl(), 5.0, 0.01) << "the maximum of A over all its data";
    d->SetHbText(QStringLiteral("Statistik"));
    EXPECT_TRUE(d->GetHint(d->headerPart().rect().center()).isEmpty());
}

TEST_F(MeridianTest, AtTheEndOfAMeasurementTheBarsShowTheRangeAndNotTheNewestSample) {
    auto d = withLines(1);
    d->StartMessung();
    // The newest sample is neither the minimum, the maximum nor the mean of A.
    addSample(*lines.line(0), kMeridianT0 + 300, 3.5);
    QApplication::processEvents();
    QApplication::processEvents();
    d->BeendeMessung();
    EXPECT_NEAR(d->GetBar(0)->GetZahl(), 1.0, 0.01) << "minimum";
    EXPECT_NEAR(d->GetBar(1)->GetZahl(), 5.0, 0.01) << "maximum";
    // The sum 1 + 2 + 3 + 4 + 5 + 3.5 is 18.5 over six samples, about 3.08. Had the bars taken the
    // newest sample, all three would show 3.5.
    EXPECT_NEAR(d->GetBar(2)->GetZahl(), 18.5 / 6, 0.01) << "mean of the six samples";
}

TEST_F(MeridianTest, TheStoredIndexIsClampedAndBlocksWithoutResolvedLinesAreReadPast) {
    auto d = withLines(3);
    d->setNowLine(3);
    d->CmdForMeridianDia(*d, 2, kMeridianT0, kMeridianT0 + 240, false);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // The order has to match what readDiagramList expects: the count, then a kind and a body for
    // each diagram, then the tail.
    writeDiagramListCount(out, 2);
    writeDiagramKind(out, kind::kMeridianBar);
    d->SaveToFile(out);
    // A text display without panels after it.
    TFlexLEDGraph text(host.get());
    text.SetHbText(QStringLiteral("after"));
    writeDiagramKind(out, kind::kText);
    text.SaveToFile(out);
    writeDiagramListTail(out, 0, 0);
    QByteArray bytes = out.data();
    // The saved graph goes before any line is destroyed, so the checks below concern the loaded
    // graphs alone.
    d.reset();

    registerDisplayContainers();
    std::vector<std::unique_ptr<TDiaWithTop>> loaded;
    // Every call drops the diagrams of the previous one and reads the same bytes from the start,
    // so the two situations do not influence each other.
    const auto load = [&] {
        loaded.clear();
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        return readDiagramList(in, [&](std::int32_t kindCode, QIODevice& stream) {
            // The kind code in the stream is one higher than the index under which the diagram's
            // maker is registered.
            loaded.emplace_back(createDiagram(kindCode - 1, host.get()));
            return loaded.back()->LoadFromFile(stream) ? EntryRead::Read : EntryRead::Damaged;
        });
    };

    lines.destroy(2);
    DiagramListRead read = load();
    ASSERT_EQ(read.entriesRead, 2);
    auto* two = static_cast<TMeridianBarGraph*>(loaded[0].get());
    EXPECT_EQ(two->getNowLine(), 2) << "stored index 2 with two lines";
    EXPECT_EQ(shown(*two), (std::vector<TDLine*>(3, lines.line(1))));
    EXPECT_EQ(two->fromTime(), kMeridianT0);

    NoLines none;
    DiagramLines* saved = services().lines;
    services().lines = &none;
    read = load();
    // Put back directly after reading and before the checks, because the replacement is a local
    // object.
    services().lines = saved;
    EXPECT_EQ(read.entriesRead, 2);
    EXPECT_EQ(read.tail, ListTail::Whole);
    EXPECT_EQ(loaded[0]->GetLineCount(), 0) << "no bars without lines";
    EXPECT_EQ(loaded[1]->GetHbText(), QStringLiteral("after")) << "the next diagram reads right";
    // The makers are registered for the whole program, so they are taken out again for later
    // tests.
    for (int index : {2, 3, 4, 5, 7, 8})
        registerDiagramKind(index, nullptr);
}

TEST_F(MeridianTest, WhenTheCurrentLineGoesTheBarsMoveOnAndTheLastLineTakesThemAlong) {
    auto d = withLines(3);
    lines.destroy(0);
    // The number stays 1, but the line behind it is now the former second one.
    EXPECT_EQ(d->getNowLine(), 1);
    EXPECT_EQ(shown(*d), (std::vector<TDLine*>(3, lines.line(1))));
    // Removing a line that is not current leaves the bars as they are.
    lines.destroy(2);
    EXPECT_EQ(shown(*d), (std::vector<TDLine*>(3, lines.line(1))));
    lines.destroy(1);
    EXPECT_EQ(d->GetLineCount(), 0);
    EXPECT_EQ(d->getNowLine(), 0);
    // Carries out deletions that the last removal may have put off, while the graph still exists.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The bars' headers are the program's words for minimum, maximum and mean: they follow a language
// change both ways, while a header the user typed stays as it is.
TEST_F(MeridianTest, TheBarHeadersFollowTheLanguageButATypedOneStays) {
    ASSERT_TRUE(QFile::copy(catalogue_test::generatedDatabase(), folder() + "LSWITCH.DBF"));
    // The program keeps the language database open while it runs.
    foundation::text::CatalogueUser program(QStringLiteral("frmMain"), nullptr);
    program.switcher().SetFileName(folder() + "LSWITCH.DBF");
    ASSERT_TRUE(program.switcher().Open());
    auto d = withLines(1);
    d->GetBar(1)->SetHbText(QStringLiteral("Spitze"));
    // Clears the mark that setting the header left, so that NeedToSave below answers for the
    // language change alone.
    d->SetNTS(false);
    // "Minimum" reads the same in both languages; the header of the mean is the one that shows
    // whether the change arrived.
    const struct {
        foundation::text::ALanguage language;
        const char* minimum;
        const char* mean;
    } cases[] = {{foundation::text::lEnglish, "Minimum", "Mean"}, {foundation::text::lGerman, "Minimum", "Mittelwert"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        program.switcher().SetCurrentLanguage(c.language);
        EXPECT_EQ(d->GetBar(0)->GetHbText(), QString::fromLatin1(c.minimum));
        EXPECT_EQ(d->GetBar(2)->GetHbText(), QString::fromLatin1(c.mean));
        EXPECT_EQ(d->GetBar(1)->GetHbText(), QStringLiteral("Spitze")) << "typed by the user";
        EXPECT_FALSE(d->GetBar(2)->NeedToSave()) << "another language changes nothing to be saved";
    }
}

}  // namespace
