// A digital value display that keeps parts of its picture between paintings (the unit text and the
// digits' background copied from pictures of them) paints, after every change, the picture of a
// display that was never painted before and draws everything itself.
#include "diagrams/ui/items/led_display.h"

#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "foundation/colors/hls.h"
#include "logger/setup/unit_table.h"
#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace diagrams::ui;
using namespace diagrams_test;
using foundation::colors::RGB;
using measuring::line::TDLine;

constexpr std::int32_t kT0 = 500 * 86400;

void addSample(TDLine& line, std::int32_t time, double value) {
    line.AddDaten(line.getAnzahl() + 1, sampleAt(time, value));
}

// The display painted on a picture with something under it, moved by offset. direct: a clip of the
// whole picture rules out every copy of an earlier painting, so everything is drawn as it comes.
QImage paintedAt(TLED& led, QImage::Format format, QPoint offset, bool direct) {
    QImage image(led.size() + QSize(7, 5), format);
    image.fill(QColor(90, 60, 30));
    QPainter p(&image);
    if (direct)
        p.setClipRect(image.rect());
    p.translate(offset);
    p.setFont(led.font());
    led.MyPaint(&p);
    return image;
}

class LedRepaint : public DiagramUiTest {
protected:
    FixtureLines lines{2};
};

TEST_F(LedRepaint, EveryChangePaintsAsADisplayBuiltAndPaintedAnew) {
    TDLine& line = *lines.line(0);
    TDLine& other = *lines.line(1);
    addSample(line, kT0, 12.5);
    addSample(other, kT0, -3.25);
    const std::int32_t unitIndex = 7;
    other.setEinheit(unitIndex);
    QFont larger = TLED().font();
    larger.setPointSize(12);

    struct Step {
        const char* what;
        std::function<void()> onLines;     // once, the lines are shared
        std::function<void(TLED&)> onLed;  // on the kept display and on every new one
    };
    const auto none = [] {};
    const auto same = [](TLED&) {};
    const std::vector<Step> steps = {
        {"a line", none, [&](TLED& d) { d.AddALine(&line); }},
        {"painted again", none, same},
        {"a new value", [&] { addSample(line, kT0 + 1, 23.456); },
         [&](TLED& d) { d.UpdateForAdded(line, 2, 2); }},
        {"the unit's colour", [&] { line.SetFarbe(RGB(0, 0, 200)); }, same},
        {"the limit state", none, [&](TLED& d) { d.GrenzwertVerletzung(line, 2); }},
        {"digit colours", none,
         [](TLED& d) {
             d.SetOnColor(RGB(255, 255, 0));
             d.SetOffColor(RGB(40, 0, 0));
             d.SetLedBackColor(RGB(90, 0, 0));
         }},
        {"a larger font", none, [&](TLED& d) { d.setFont(larger); }},
        {"small digits", none, [](TLED& d) { d.setAsLarge(false); }},
        {"one decimal", none, [](TLED& d) { d.SetNk(1); }},
        {"another line and unit",
         [&] {
             logger::setup::EinheitRecord unit;
             unit.setIndex(unitIndex);
             unit.setName(QStringLiteral("mbar"));
             ASSERT_TRUE(
                 logger::setup::Einheit().SaveToFilePos(unit, logger::setup::Einheit().MaxRecs() + 1));
             ASSERT_EQ(logger::setup::Einheit().RTEinheitDat(unitIndex), QStringLiteral("mbar"));
         },
         [&](TLED& d) {
             d.deleteALine(&line);
             d.AddALine(&other);
         }},
        {"a header text", none, [](TLED& d) { d.SetHbText(QStringLiteral("Kessel 4, Vorlauf")); }},
        {"the background", none, [](TLED& d) { d.BackGroundColor = RGB(200, 220, 255); }},
        {"a frame", none,
         [](TLED& d) {
             d.Framed = true;
             d.CalcWidthAndHeight();
         }},
        {"no header", none, [](TLED& d) { d.SetShowHeader(false); }},
        {"no line", none, [&](TLED& d) { d.deleteALine(&other); }},
    };
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(format);
        {
            // The layout units follow the font of the last painting: one first settles them for all.
            TLED settle;
            paintedAt(settle, format, {}, true);
        }
        TLED kept;
        std::vector<const Step*> done;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            SCOPED_TRACE(s.what);
            if (format == QImage::Format_RGB32)
                s.onLines();
            s.onLed(kept);
            done.push_back(&s);
            TLED fresh;
            for (const Step* d : done)
                d->onLed(fresh);
            ASSERT_EQ(kept.size(), fresh.size());
            // Moved by whole pixels that differ from step to step: what is kept fits any place.
            const QPoint offset(int(i % 3), int(i % 2) + 1);
            const QImage drawn = paintedAt(fresh, format, offset, true);
            EXPECT_EQ(paintedAt(kept, format, offset, false), drawn) << "first painting after the change";
            EXPECT_EQ(paintedAt(kept, format, offset, false), drawn) << "painted again";
        }
    }
    if (const int n = logger::setup::Einheit().MaxRecs(); n > 0)
        logger::setup::Einheit().deleteRecNo(n);
}

}  // namespace
