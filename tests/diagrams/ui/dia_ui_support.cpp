/*
 * Gives the diagram window tests a fixed look, faked user accounts, mouse input, line samples, a
 * diagram manager and a way to read printed output. The mouse helpers all end in one sender that
 * delivers the event before it returns, so a test can check the window right after the call. The
 * two sample helpers build the same record and differ only in the append call they use. A printout
 * is dumped while its document is still open, and a written PDF is read back through an external
 * tool.
 */
#include "dia_ui_support.h"

#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/multi_dia.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "reports/print/ui/my_vpe.h"

#include <QApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QStyle>
#include <QStyleFactory>

namespace diagrams_test {

void ensureDiagramApplication() {
    dialogs_test::ensureApplication();
    // The static initialiser runs the lambda once per process, so every fixture may call this and
    // later calls leave style and palette alone.
    static const bool done = [] {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette p = QApplication::style()->standardPalette();
        p.setColor(QPalette::Button, kButtonFace);
        p.setColor(QPalette::Window, kButtonFace);
        p.setColor(QPalette::Light, kHighlight);
        p.setColor(QPalette::Dark, kShadow);
        p.setColor(QPalette::Highlight, kCaption);
        p.setColor(QPalette::HighlightedText, kCaptionText);
        QApplication::setPalette(p);
        return true;
    }();
    (void)done;
}

ScopedAccounts::ScopedAccounts() {
    foundation::setUserAccountsFactory([this] {
        auto made = std::make_unique<FakeAccounts>();
        // The caller of the factory takes ownership; this plain pointer only lets the test change
        // the fake and is valid as long as that owner keeps it.
        accounts = made.get();
        return made;
    });
    foundation::InitUserVerwaltung();
}

ScopedAccounts::~ScopedAccounts() {
    foundation::UserExit();
    // The installed factory captured this object, so it has to be replaced before the object is
    // gone.
    foundation::setUserAccountsFactory({});
}

namespace {
void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}
}  // namespace

void moveTo(QWidget* w, QPoint pos, Qt::MouseButtons buttons) {
    send(w, QEvent::MouseMove, pos, Qt::NoButton, buttons);
}

void press(QWidget* w, QPoint pos) {
    send(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}

void release(QWidget* w, QPoint pos) {
    // The last argument is the button state after the event: the left button changed, and none is
    // held any more.
    send(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

void doubleClick(QWidget* w, QPoint pos, Qt::MouseButton button) {
    send(w, QEvent::MouseButtonPress, pos, button, button);
    send(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    send(w, QEvent::MouseButtonDblClick, pos, button, button);
    send(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

void drag(QWidget* w, QPoint from, QPoint to) {
    moveTo(w, from);
    press(w, from);
    // The halfway step gives the window a move with the button held before the final one: from
    // (150, 100) to (250, 180) it passes (200, 140).
    moveTo(w, (from + to) / 2, Qt::LeftButton);
    moveTo(w, to, Qt::LeftButton);
    release(w, to);
}

measuring::line::TWertRecord sampleAt(std::int32_t time, double value) {
    measuring::line::TWertRecord r;
    measuring::line::BelegeWertRecord(r, time, 0, value);
    return r;
}

void loadSample(measuring::line::TDLine& line, std::int32_t time, double value) {
    // Positions count from 1, so the count plus one is the place after the last value: with 3
    // stored, the new one goes to 4.
    line.AddDatenNoAction(line.getAnzahl() + 1, sampleAt(time, value));
}

void addSample(measuring::line::TDLine& line, std::int32_t time, double value) {
    line.AddDaten(line.getAnzahl() + 1, sampleAt(time, value));
}

void openManager(std::unique_ptr<QWidget>& owner, diagrams::ui::TDiaScroll*& area,
                 std::unique_ptr<diagrams::ui::TMultiDia>& multi, QSize size) {
    owner = std::make_unique<QWidget>();
    owner->resize(size);
    area = new diagrams::ui::TDiaScroll(owner.get());
    area->setGeometry(0, 0, size.width(), size.height());
    multi = std::make_unique<diagrams::ui::TMultiDia>(owner.get());
    multi->setDiaScroll(area);
}

QStringList printedDump(const std::function<void(reports::print::tMyVPE& document)>& print, const QString& pdf) {
    reports::print::PrintJob job;
    if (!job)
        return {};
    job->BeginDoc();
    print(*job);
    // Both the dump and the PDF are taken before EndDoc closes the document.
    const QStringList dump = job->VPEngine.Dump();
    if (!pdf.isEmpty()) {
        // A failed write is reported but does not leave the function, so EndDoc is still reached.
        EXPECT_TRUE(job->VPEngine.WritePdf(pdf)) << pdf.toStdString();
    }
    job->EndDoc();
    return dump;
}

QString pdfText(const QString& pdf, bool layout) {
    QStringList arguments;
    if (layout)
        arguments << QStringLiteral("-layout");
    // The dash as output name makes pdftotext write to standard output, where it is read below.
    arguments << pdf << QStringLiteral("-");
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), arguments);
    tool.waitForFinished(30000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

}  // namespace diagrams_test
