// TMultiDia: measurement start and end, the cycle steps, the all-lines-added work and the diagrams
// made for lines (new lines, an event's channel).

#include "diagrams/kinds.h"
#include "diagrams/services.h"
#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/text/lang.h"
#include "measuring/line/dline.h"
#include "measuring/line/sample_notices.h"

#include <QMetaObject>

namespace diagrams::ui {

// Carries a measurement through its phases for the diagrams and the lines service. StartMessung
// hooks AllAdded to the lines and BeendeMessung unhooks it; in between, AllAdded hands the diagram
// work from the cycle thread to runAllAdded on the main thread. measuring_ and readOut_ record the
// phase. Further methods create diagrams for lines, filled between InitAddALine and DoneAddALine
// before their axes are set, and free the regression diagrams before a confirmed start or when the
// data is deleted.
void TMultiDia::BeforeCycle() {
    // Cycle thread. No diagram prepares anything before a cycle (their step is empty), and the
    // diagram list belongs to the main thread, which may change it meanwhile: it is not walked here.
    if (DiagramLines* lines = services().lines)
        lines->BeforeCycle();
}

void TMultiDia::AfterCycle() {
    ForAll([](int, TDiaBasis& d) {
        d.AfterCycle();
        return -1;
    });
    if (DiagramLines* lines = services().lines)
        lines->AfterCycle();
}

void TMultiDia::StartMessung() {
    if (measuring_)
        return;
    ForAll([](int, TDiaBasis& d) {
        d.StartMessung();
        return -1;
    });
    if (DiagramLines* lines = services().lines) {
        lines->StartMessung();
        // Installed for the length of the measurement only; the lambda holds this, so
        // BeendeMessung must take it away again.
        lines->SetOnAllAdded([this] { AllAdded(); });
    }
    measuring_ = true;
    if (valueList_ && windows.valueListAcceptsTimeSet)
        windows.valueListAcceptsTimeSet(valueList_, false);
    QueryPumpenStatiBeimStartDerMessung();
}

void TMultiDia::BeendeMessung() {
    // The lines end and lose their hook before the diagrams do their closing work. A runAllAdded
    // call already queued still runs afterwards.
    if (DiagramLines* lines = services().lines) {
        lines->BeendeMessung();
        lines->SetOnAllAdded({});
    }
    ForAll([](int, TDiaBasis& d) {
        d.BeendeMessung();
        return -1;
    });
    readOut_ = false;
    measuring_ = false;
    if (valueList_ && windows.valueListAcceptsTimeSet)
        windows.valueListAcceptsTimeSet(valueList_, true);
}

void TMultiDia::StartSpLesen() {
    ForAll([](int, TDiaBasis& d) {
        d.StartSpLesen();
        return -1;
    });
    readOut_ = true;
}

void TMultiDia::BeendeSpLesen() {
    ForAll([](int, TDiaBasis& d) {
        d.BeendeMessung();
        return -1;
    });
    readOut_ = false;
    ForAll([this](int index, TDiaBasis& d) {
        auto* yt = dynamic_cast<TDiag*>(&d);
        // With AllDiagrams set, each line diagram gets AutoX, otherwise just the focused one.
        if (yt && isLineDiaKind(d.Kennung()) && (AllDiagrams || index == focused_))
            yt->AutoX();
        return -1;
    });
}

bool TMultiDia::canStartMessung(bool ask) {
    bool result = true;
    if (ask && GetCount(kind::kRegression) > 0) {
        const auto& confirm = services().confirm;
        // A missing confirm callback counts as a refusal.
        result = confirm && confirm(foundation::text::GetText(1301, QStringLiteral("StResHasRegDias")));
    }
    if (result)
        result = services().lines && services().lines->canStartMessung();
    // Freed only after both the user and the lines have agreed, so a refused start keeps them. The
    // loop runs downwards so that freeing an entry does not shift those still to be visited.
    if (ask && result) {
        for (int i = GetAnzahlDias() - 1; i >= 0; --i) {
            TDiaBasis* d = GetDia(static_cast<std::int16_t>(i));
            if (d && d->Kennung() == kind::kRegression)
                FreeDia(static_cast<std::int16_t>(i));
        }
    }
    return result;
}

void TMultiDia::AllAdded() {
    // Cycle thread. Windows are touched on the main thread only: one queued call, which takes in
    // every cycle that ends before it runs.
    if (allAddedPending_.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this, [this] { runAllAdded(); }, Qt::QueuedConnection);
}

void TMultiDia::runAllAdded() {
    // Cleared before the work: a cycle that ends during the loop then queues another run. Cleared
    // afterwards, that request would be lost.
    allAddedPending_.store(false);
    ForAll([this](int, TDiaBasis& d) {
        if (OnAllAddedRun)
            OnAllAddedRun(d);
        if (auto* yt = dynamic_cast<TDiag*>(&d))
            yt->AllLinesAdded();
        return -1;
    });
}

void TMultiDia::ApplyVGHeader(TDiaBasis& d) {
    // A header that differs from the standard text is kept. Otherwise the line texts replace it,
    // so lines with the texts A and B give "A, B".
    if (!d.isYTDiaOrChild() || d.GetHbText() != StandardHeaderText(kind::kYt))
        return;
    QStringList parts;
    for (TDLine* line : d.GettDLineList())
        if (line)
            parts << line->getErstelletext(4096);
    d.SetHbText(parts.join(QStringLiteral(", ")));
}

void TMultiDia::ShowNewLines() {
    DiagramLines* lines = services().lines;
    if (!lines)
        return;
    // How many views show a line: its listeners of the sample notices.
    const measuring::line::SampleNotices* notices = services().notices;
    for (TDLine* line : lines->allLines()) {
        // Taken are active lines that ask for a diagram and have no listener yet; without a
        // notices service the listener test drops out.
        if (!line || !line->IstKanalAktiviert(1) || (notices && notices->getAssignedCount(*line) != 0) ||
            line->GetForceNewDia() == 0)
            continue;
        auto* d = dynamic_cast<TDiag*>(AddDia(0, false, false));
        if (!d)
            continue;
        d->InitAddALine();
        d->AddALine(line);
        // The request is cleared even if the diagram turns out empty and is freed below, so the
        // next call does not try again. When AddDia yields no TDiag, it stays set.
        line->SetForceNewDia(0);
        d->DoneAddALine();
        d->AutoX();
        d->AutoY();
        if (d->gethasLines()) {
            // A diagram made here has no header of the user's yet: the line texts that adding the
            // line put there give way to the channel description.
            d->SetHbText(StandardHeaderText(kind::kYt));
            ApplyVGHeader(*d);
            ChangeDiagrammName(d->Diahandle, d->GetHbText());
            d->SetisVisible(true);
        } else {
            FreeDiaByPointer(d);
        }
        toolbarSelectable();
    }
}

void TMultiDia::deleteAllDaten() {
    for (int i = GetAnzahlDias() - 1; i >= 0; --i) {
        TDiaBasis* d = GetDia(static_cast<std::int16_t>(i));
        if (d && d->Kennung() == kind::kRegression)
            FreeDia(static_cast<std::int16_t>(i));
    }
    ForAll([](int, TDiaBasis& d) {
        if (auto* yt = dynamic_cast<TDiag*>(&d))
            yt->DataDeleted();
        return -1;
    });
    SetNTS(true);
}

TDiaWithTop* TMultiDia::AddDunmoreDia() {
    return AddDia(9, true, false);
}

void TMultiDia::showDiaWithGXXMXX(const QString& channelText, std::int32_t from, std::int32_t to) {
    DiagramLines* lines = services().lines;
    TDLine* line = lines ? lines->FindALineByGXXMXX(channelText) : nullptr;
    if (!line)
        return;
    // Channel 1 is paired with 2, and any other channel with 1 of the same device.
    TDLine* partner =
        lines->FindALineByDeviceAndChannel(line->getGeraet(), line->getKanalNumber() == 1 ? 2 : 1);
    filling_ = AddDunmoreDia();
    if (auto* first = dynamic_cast<TDiag*>(filling_)) {
        first->InitAddALine();
        first->AddALine(line);
        first->DoneAddALine();
        // The range is widened by 600 on both sides: 1000 to 5000 becomes 400 to 5600.
        first->setAbzissen(from - 600, to + 600);
        first->AutoY();
        first->AutoY();
        first->SetisVisible(true);
        // The second diagram, with both lines, is made only for an active partner; a null or
        // inactive one leaves just the first.
        if (partner && partner->IstKanalAktiviert(1)) {
            if (auto* second = dynamic_cast<TDiag*>(AddDia(0, true, false))) {
                second->InitAddALine();
                second->AddALine(line);
                second->AddALine(partner);
                second->DoneAddALine();
                second->setAbzissen(from - 600, to + 600);
                second->AutoY();
                second->AutoY();
                second->SetisVisible(true);
            }
        }
        tile();
    }
    filling_ = nullptr;
    toolbarSelectable();
}

}  // namespace diagrams::ui
