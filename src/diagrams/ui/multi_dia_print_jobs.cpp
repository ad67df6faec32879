// TMultiDia: the printouts the program's job copies run (at a data-file change, the single-channel
// printout per active line, one diagram and one event entry), the printout of the measurement set-up
// with the diagram list, and the windows the manager frees or tells when a preview closes.

#include "diagrams/ui/multi_dia.h"

#include "diagrams/services.h"
#include "diagrams/ui/diagram_settings.h"
#include "diagrams/ui/yt_diag.h"
#include "events/eventlog/ui/frm_eventliste.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/user_messages.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"
#include "reports/print/ui/my_vpe.h"

#include <QDateTime>
#include <QFileInfo>
#include <QScopeGuard>

#include <memory>

namespace diagrams::ui {

namespace {

namespace rp = reports::print;
using foundation::text::GetText;

// Prints without asking the user for settings: the open diagrams, a temporary diagram per active
// line, one line with an event entry, or the measurement set-up with the diagram list. The diagram
// printouts give runPrintJob a callback that calls printDiagramPages; both share the cancel flag
// and page counter, and a cancelled document is dropped unprinted. Event lists are printed after
// that job has ended, not inside it. PrintMessAufbau opens its own document, which PrintDiagramme
// finds through MyVPE, so it must be called while that document is open.
constexpr int kIntervalIndexCount = 22;

// An index outside the interval table keeps the axis's own and is logged.
void applyIntervalIndex(std::int16_t& target, int index, const char* key) {
    // Valid indexes run from 0 to 21: 21 is stored, while 22 or -1 is logged and leaves target as
    // it was.
    if (index >= 0 && index < kIntervalIndexCount) {
        target = static_cast<std::int16_t>(index);
        return;
    }
    foundation::app::logMessage(QStringLiteral("[DNMFCP] %1=%2 names no time interval; the axis keeps its own")
                                    .arg(QLatin1String(key))
                                    .arg(index));
}

// Starts from the diagram's current axis, so whatever is not set here is kept. The automatic
// interval goes off even when both indexes are refused, and the axis then stays on its former
// intervals.
void applyCustomerAxis(TDiag& diagram, const CustomerPrintSettings& s) {
    XAxisSet axis = diagram.getXAxisSet();
    applyIntervalIndex(axis.mainIndex, s.mainIndex, "HAUPT");
    applyIntervalIndex(axis.auxIndex, s.auxIndex, "HILFS");
    axis.autoInterval = false;
    axis.format = s.format;
    diagram.SetXAxisSet(axis);
}

}  // namespace

void TMultiDia::DoFileChangePrint() {
    runPrintJob(false, [this] {
        std::vector<QPointer<TDiaBasis>> all(list_.begin(), list_.end());
        // A diagram closed during the job leaves a null in the copy, which printDiagramPages
        // skips.
        for (const QPointer<TDiaBasis>& d : all)
            printDiagramPages(d.data(), PageStep::FileChange);
    });
    PrintEvents(false);
}

// Each active line gets a diagram of its own that lives for one page. The from and to values count
// only when the settings ask for the interval; otherwise the page shows all the line's data.
void TMultiDia::DNMDoFileChangePrint(std::int32_t from, std::int32_t to) {
    const CustomerPrintSettings s = readCustomerPrintSettings();
    DiagramLines* lines = services().lines;
    const std::vector<TDLine*> all = lines ? lines->allLines() : std::vector<TDLine*>{};
    const bool cancelled = runPrintJob(false, [&] {
        for (TDLine* line : all) {
            // printDiagramPages would refuse after a cancel anyway; stopping here saves building a
            // diagram for each remaining line.
            if (cancelled_)
                return;
            if (!TDLineView(*line).IstKanalAktiviert(true))
                continue;
            QPointer<TDiag> diagram(qobject_cast<TDiag*>(AddDunmoreDia()));
            if (!diagram)
                continue;
            // Runs at the end of each pass, also when a page step throws, so the temporary
            // diagrams do not pile up in the manager's list. The diagram may already be gone by
            // then.
            const auto freeIt = qScopeGuard([this, diagram] {
                if (diagram)
                    FreeDiaByPointer(diagram.data());
            });
            if (!s.autoScale)
                applyCustomerAxis(*diagram, s);
            diagram->InitAddALine();
            diagram->AddALine(line);
            diagram->DoneAddALine();
            if (s.windowIsInterval)
                diagram->setAbzissen(from, to);
            else
                diagram->AutoX();
            diagram->AutoY();
            diagram->AutoY();
            // The Customer step leaves the time window set above alone; FileChange would call
            // AutoX and lose the interval.
            printDiagramPages(diagram.data(), PageStep::Customer);
        }
    });
    // runPrintJob also reports true when it could not get a print document, so the events are left
    // out in that case too.
    if (!cancelled)
        PrintEvents(false);
}

// The Dunmore step neither scales the axes nor saves and restores the view: the diagram is printed
// as the caller set it up.
void TMultiDia::PrintDunmore(TDiaWithTop* diagram) {
    QPointer<TDiaWithTop> only(diagram);
    runPrintJob(false, [&] { printDiagramPages(only.data(), PageStep::Dunmore); });
}

void TMultiDia::PrintDunmoreEvent(std::int32_t handle) {
    // A handle of -1 stands for no event entry.
    if (handle == -1)
        return;
    const auto window = std::make_unique<events::eventlog::TfrmEventliste>(owner_);
    window->printEinzelEvent(handle, false);
}

void TMultiDia::DunmoreFree() {
    // Counts down because freeing a diagram would move the later ones to lower indexes. Three
    // diagrams go as 2, 1, 0; with none, i starts at -1 and the loop does not run, which needs a
    // signed index.
    for (std::int16_t i = static_cast<std::int16_t>(GetAnzahlDias() - 1); i >= 0; --i)
        FreeDia(i);
}

// Closes all open diagrams first, so the new one is alone. It is not freed after printing and
// stays until something else closes it.
void TMultiDia::PrintLineAndEvent(std::int32_t lineHandle, std::int32_t from, std::int32_t to,
                                  std::int32_t eventHandle) {
    DunmoreFree();
    QPointer<TDiaWithTop> diagram(AddDunmoreDia());
    DiagramLines* lines = services().lines;
    TDLine* line = lines ? lines->FindALineByHandle(lineHandle) : nullptr;
    if (auto* yt = qobject_cast<TDiag*>(diagram.data()); yt && line) {
        yt->InitAddALine();
        yt->AddALine(line);
        yt->DoneAddALine();
        yt->SetisVisible(true);
        yt->setAbzissen(from, to);
        SetOneLarge(*yt);
        // Painted once, so the layout the printout scales in is the enlarged one.
        (void)yt->renderImage();
        // Has to be done here, after the time window and the enlarged layout are set, because the
        // Dunmore print step does no scaling of its own.
        yt->AutoY();
    }
    if (diagram)
        PrintDunmore(diagram.data());
    // The event entry is printed even when no diagram could be made.
    PrintDunmoreEvent(eventHandle);
}

void TMultiDia::PrintMessAufbau(bool preview) {
    if (rp::MyVPE())
        return;
    // The preview may outlast the manager, so the toolbar is updated at the end only if the
    // manager is still there.
    QPointer<TMultiDia> self(this);
    const auto toolbarAfter = qScopeGuard([self] {
        if (self)
            self->toolbarSelectable();
    });
    rp::PrintJob job(nullptr);
    toolbarSelectable();
    job->BeginTextDoc();
    job->Font.setName(QStringLiteral("Arial"));
    job->Font.setColor(rp::kBlack);
    job->Pen.setStyle(rp::PenStyle::Clear);
    const rp::UnitRect client = job->GetClientRect();

    job->Font.setSize(11);
    job->Font.setStyle(rp::fsBold);
    job->VPEngine.SetFontAttr(rp::TextAlign::Center, true, false, false, false);
    const foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify();
    const QString file = hub ? QFileInfo(hub->currentFile()).fileName() : QString();
    const QString header = GetText(1080, QStringLiteral("StResMULTIDIAPAS2695")) + QLatin1Char(' ') + file +
                           QStringLiteral("  /  ") +
                           QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) +
                           GetText(1081, QStringLiteral("StResMULTIDIAPAS2697"));
    job->VPEngine.DefineHeader(0, 100, -client.right, -100, header);

    job->Font.setSize(6);
    job->Font.setStyle(0);
    job->VPEngine.SetFontAttr(rp::TextAlign::Left, false, false, false, false);
    job->VPEngine.DefineFooter(100, client.bottom + 200, -client.right, -100,
                               GetText(1082, QStringLiteral("StResMULTIDIAPAS2701")));

    job->Font.setSize(9);
    job->Font.setStyle(0);
    job->Font.setColor(rp::kBlack);
    const int x = 250;
    int y = 300;
    // The set-up printout returns where it stopped and the diagram list goes on from there;
    // without that service the list starts at 300.
    if (services().printMeasurementSetup)
        y = services().printMeasurementSetup(x, y);
    PrintDiagramme(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    deliverPrintout(job, preview);
}

std::int16_t TMultiDia::PrintDiagramme(std::int16_t x, std::int16_t y) {
    rp::tMyVPE* doc = rp::MyVPE();
    if (!doc)
        return y;
    doc->Font.setSize(9);
    doc->Font.setStyle(rp::fsBold | rp::fsUnderline);
    const int afterTitle = doc->OutTextXy(x - 20, y, GetText(1079, QStringLiteral("StResMULTIDIAPAS2670")));
    doc->Font.setStyle(0);
    int position = afterTitle + 10;
    // Each diagram returns the position where its text ended, and the next starts 30 units lower:
    // one that ends at 420 puts the next at 450. The walk uses a copy of the list.
    for (TDiaBasis* diagram : std::vector<TDiaBasis*>(list_))
        position = diagram->PrintMessAufbau(x, position) + 30;
    return static_cast<std::int16_t>(afterTitle);
}

// VPEngine1DestroyWindow calls previewClosed when a preview closes; an empty function is allowed
// and simply not called. A new registration replaces the earlier window without closing it.
void TMultiDia::setValueListWindow(QWidget* window, std::function<void()> previewClosed) {
    valueList_ = window;
    valueListPreviewClosed_ = std::move(previewClosed);
}

void TMultiDia::DeleteMessListeUndEventListe() {
    try {
        // Deleting a window opened by openValueList already runs MessListEnde through its
        // destroyed signal. The two resets below also cover a window that was registered without
        // that connection.
        delete valueList_.data();
        valueList_ = nullptr;
        valueListPreviewClosed_ = nullptr;
        delete eventList_.data();
    } catch (...) {
        // A window that fails while it goes ends the clearing; the references stay as they are.
        return;
    }
    eventList_ = nullptr;
}

}  // namespace diagrams::ui
