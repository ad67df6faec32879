#pragma once
// The window tests of the diagrams: a concrete diagram kind, a fixed look (Fusion, 96 dpi, fixed
// system colours, Liberation Sans for Arial) and mouse helpers that send events straight to a window.

#include "diagrams/kinds.h"
#include "diagrams/ui/dia_with_top.h"
#include "foundation/services.h"
#include "foundation/settings/program_dir_fixture.h"
#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace diagrams::ui {
class TDiaScroll;
class TMultiDia;
}  // namespace diagrams::ui
namespace reports::print {
class tMyVPE;
}  // namespace reports::print

namespace diagrams_test {

// A diagram with header bar of a chosen kind code, with its kind's standard header.
class TestDia : public diagrams::ui::TDiaWithTop {
public:
    explicit TestDia(QWidget* parent = nullptr, std::int32_t kind = diagrams::kind::kYt)
        : TDiaWithTop(parent), kind_(kind) {
        SetHbText(diagrams::StandardHeaderText(kind));
        SetNTS(false);
    }
    std::int32_t Kennung() const override { return kind_; }

private:
    std::int32_t kind_;
};

// The fixed palette's colours.
inline const QColor kButtonFace(212, 208, 200);
inline const QColor kHighlight(255, 255, 255);
inline const QColor kShadow(128, 128, 128);
inline const QColor kCaption(0, 0, 128);
inline const QColor kCaptionText(255, 255, 255);

// The application with Fusion and the fixed palette.
void ensureDiagramApplication();

// User accounts that say what the test wants.
class FakeAccounts final : public foundation::UserAccounts {
public:
    QString user = QStringLiteral("anna");
    bool open = true;
    int role = 0;
    QString activeUser() const override { return user; }
    bool systemOpen() const override { return open; }
    int userRole() const override { return role; }
    void setSaveStart(bool) override {}
    void LoadUserFile() override {}
    void SetNewSystemoffenZeit() override {}
    std::function<void()> openChanged;
    void holdIdleLock(bool) override {}
    void AddFormOpenChanged(std::int32_t, std::function<void()> handler, const void*) override {
        openChanged = std::move(handler);
    }
};
// Installs the fake as the program's accounts for the scope.
class ScopedAccounts {
public:
    ScopedAccounts();
    ~ScopedAccounts();
    FakeAccounts* accounts = nullptr;
};

// Mouse events sent straight to a window (positions in its coordinates).
void moveTo(QWidget* w, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton);
void press(QWidget* w, QPoint pos);
void release(QWidget* w, QPoint pos);
// Press, release, double click and release, as the system sends a double click.
void doubleClick(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
// Hover at from (so the cursor tells the drag), press, move to to, release.
void drag(QWidget* w, QPoint from, QPoint to);

// Samples after a line's last one: loadSample stores value at time as a read document does (no
// statistics, no alarm start), addSample as the measurement does (counted into the running
// statistics). sampleAt is the record both store.
measuring::line::TWertRecord sampleAt(std::int32_t time, double value);
void loadSample(measuring::line::TDLine& line, std::int32_t time, double value);
void addSample(measuring::line::TDLine& line, std::int32_t time, double value);

// A diagram manager on a fresh owner window of the given size, its diagram area filling the window
// (not shown yet). The manager is a child of the owner: it must go first (declared after the owner).
void openManager(std::unique_ptr<QWidget>& owner, diagrams::ui::TDiaScroll*& area,
                 std::unique_ptr<diagrams::ui::TMultiDia>& multi, QSize size = QSize(800, 600));

// Prints through print on a new print job and gives the print engine's dump of it; with a pdf name
// the printout is also written there. Empty when no print job could start.
QStringList printedDump(const std::function<void(reports::print::tMyVPE& document)>& print,
                        const QString& pdf = QString());
// The text of a PDF as pdftotext reads it; with layout in the columns of the page.
QString pdfText(const QString& pdf, bool layout = false);

// A fresh program folder (settings) and the application.
class DiagramUiTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        ensureDiagramApplication();
    }
};

}  // namespace diagrams_test
