#pragma once
// What the Y/t diagram's window tests share: a fixed midnight of the system time scale, a line
// colour as the diagram stores it, a diagram's own block, the columns two pictures differ in, and
// the fixtures of a lone diagram and of the manager with its diagram list.

#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/services.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/plot_targets.h"
#include "diagrams/ui/yt_diag.h"
#include "measuring/services.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>

namespace diagrams_test {

using diagrams::ui::TDiaBasis;
using diagrams::ui::TDiag;
using diagrams::ui::TDiaScroll;
using diagrams::ui::TMultiDia;
using measuring::line::TDLine;

constexpr std::int32_t kYtDay = 86400;
constexpr std::int32_t kYtT0 = 400 * kYtDay;  // a midnight of the system time scale

inline QColor ytColour(std::uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// A diagram's own block as it writes it.
inline QByteArray encodedBlock(TDiaBasis& d) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    d.SaveToFile(buffer);
    return buffer.data();
}

// The leftmost column in which two pictures differ, -1 when they are equal.
inline int firstChangedColumn(const QImage& a, const QImage& b) {
    int first = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && (first < 0 || x < first))
                first = x;
    return first;
}

class YtDiagTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        diagrams::ui::installPrintPlotTarget();
        diagrams::ui::registerYtDiagram();
        measuring::services().unitName = [](std::int32_t unit) {
            return unit == 3 ? QStringLiteral("DEGC") : unit == 5 ? QStringLiteral("PRCT") : QString();
        };
    }
    void TearDown() override {
        diagrams::ui::registerDiagramKind(0, nullptr);
        diagrams::ui::registerDiagramKind(9, nullptr);
        diagrams::services().cycleSeconds = {};
        diagrams::services().saveSetupForLines = {};
        diagrams::services().confirm = {};
        DiagramUiTest::TearDown();
    }
    FixtureLines lines{3};
};

// The manager with its diagram list, in a shown owner window.
class YtManagerTest : public YtDiagTest {
protected:
    void SetUp() override {
        YtDiagTest::SetUp();
        openManager(owner, area, multi);
        owner->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        multi.reset();
        owner.reset();
        YtDiagTest::TearDown();
    }
    TDiag* addYt(std::initializer_list<int> lineNumbers) {
        auto* d = dynamic_cast<TDiag*>(multi->AddDia(0, true, false));
        d->SetisVisible(true);
        d->InitAddALine();
        for (int i : lineNumbers)
            d->AddALine(lines.line(i));
        d->DoneAddALine();
        return d;
    }
    QByteArray saved() {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(multi->SaveToFile(buffer));
        return buffer.data();
    }
    bool load(const QByteArray& bytes, qint64* pos = nullptr) {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        multi->Neu();
        const bool ok = multi->LoadFromFile(buffer);
        if (pos)
            *pos = buffer.pos();
        return ok;
    }
    std::unique_ptr<QWidget> owner;
    TDiaScroll* area = nullptr;
    std::unique_ptr<TMultiDia> multi;
};

}  // namespace diagrams_test
