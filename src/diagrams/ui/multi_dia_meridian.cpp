// TMultiDia: a diagram's statistics companion (a meridian bar display that follows its caller) and
// the regression diagram made for a chosen line.

#include "diagrams/kinds.h"
#include "diagrams/yt/axis_params.h"
#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/text/catalogue_user.h"
#include "foundation/text/lang.h"
#include "platform/event_wait.h"

#include <QPointer>

#include <functional>

namespace diagrams::ui {

namespace {

constexpr int kMeridianCreationIndex = 4;
constexpr int kRegressionCreationIndex = 6;
// The companion is given two ticks to show itself before it takes the caller's lines.
constexpr std::int64_t kCompanionShowTicks = 2;

// The title the manager gave a companion; while the companion shows it, it follows the language.
constexpr char kProgramTitle[] = "programTitle";

// A companion's place among the language database's users, for as long as the companion lives.
class LanguageFollower final : public QObject {
public:
    LanguageFollower(QObject* companion, std::function<void()> onChange)
        : QObject(companion),
          user_(QStringLiteral("TMultiDiaCompanion"), [this, onChange](foundation::text::TLanguageSwitcher&) {
              QMetaObject::invokeMethod(this, onChange);
          }) {}

private:
    foundation::text::CatalogueUser user_;
};

TDiaWithTop* companionOf(const TMultiDia& multi, const TDiaWithTop& caller) {
    TDiaWithTop* found = nullptr;
    multi.ForAll([&](int, TDiaBasis& d) {
        if (!found && &d != &caller && d.CallerHandle == caller.Diahandle)
            found = dynamic_cast<TDiaWithTop*>(&d);
        return -1;
    });
    return found;
}

}  // namespace

void TMultiDia::copyMeridianHeader(TDiaWithTop& caller, TDiaWithTop& companion) {
    companion.SetHbText(foundation::text::GetText(1076, QStringLiteral("StResStatisticsTitel")) +
                        QLatin1Char(' ') + caller.GetHbText());
    companion.SetHeaderBackGround(caller.HeaderBackGround());
    companion.SetHeaderBackEnd(caller.HeaderBackGround());
    companion.SetHeaderColor(caller.HeaderColor());
    companion.SetHeaderBevel(caller.HeaderBevel());
    companion.SetHeaderAlignment(caller.HeaderAlignment());
    ChangeDiagrammName(companion.Diahandle, companion.GetHbText());
    companion.setProperty(kProgramTitle, companion.GetHbText());
}

void TMultiDia::followLanguage(TDiaWithTop& companion) {
    if (companion.GetHbText() != companion.property(kProgramTitle).toString())
        return;  // a title of the user's own
    TDiaWithTop* caller = nullptr;
    ForAll([&](int, TDiaBasis& d) {
        if (!caller && &d != &companion && d.Diahandle == companion.CallerHandle)
            caller = dynamic_cast<TDiaWithTop*>(&d);
        return -1;
    });
    if (!caller)
        return;
    // Another language is no change of the diagram to be saved.
    const bool changedBefore = companion.NeedToSave();
    copyMeridianHeader(*caller, companion);
    companion.SetNTS(changedBefore);
}

bool TMultiDia::CmdForMeridianDia(TDiaWithTop& callerRef, int command, std::int32_t p4, std::int32_t p5,
                                  bool p6) {
    QPointer<TDiaWithTop> caller(&callerRef);
    QPointer<TDiaWithTop> companion(companionOf(*this, callerRef));
    if (!companion) {
        if (command != 0)
            return false;
        companion = AddDia(kMeridianCreationIndex, false, false);
        if (!companion)
            return false;
        companion->CallerHandle = caller->Diahandle;
        companion->IsSubDia = true;
        companion->SetisVisible(true);
        companion->update();
        // The wait runs the event loop: either window may be closed meanwhile.
        platform::waitTicks(kCompanionShowTicks);
        if (!caller || !companion)
            return false;
        companion->SettDLineList(caller->GettDLineList());
        copyMeridianHeader(*caller, *companion);
        new LanguageFollower(companion.data(), [this, made = QPointer<TDiaWithTop>(companion)] {
            if (made)
                followLanguage(*made);
        });
        companion = companionOf(*this, *caller);
        if (!companion)
            return false;
        command = 2;
    }
    switch (command) {
    case 1:
        FreeDiaByPointer(companion.data());
        return true;
    case 3: return true;
    case 4: companion->SettDLineList(caller->GettDLineList()); return true;
    case 5: copyMeridianHeader(*caller, *companion); return false;
    default: return companion->CmdForMeridianDia(*caller, command, p4, p5, p6);
    }
}

void TMultiDia::RegresssionsDiaInit(TDiag* source) {
    if (!windows.chooseRegressionLine)
        return;
    const QPointer<TDiag> sourceGuard(source);
    const std::optional<measuring::line::TDLine*> line = windows.chooseRegressionLine(source);
    if (!line || !*line)
        return;
    TDiaWithTop* created = AddDia(kRegressionCreationIndex, false, false);
    if (!created)
        return;
    auto* yt = dynamic_cast<TDiag*>(created);
    if (yt && sourceGuard && sourceGuard->isYTDiaOrChild()) {
        yt->SetAchsenParams(encodeAxisParams(sourceGuard->getAchsenParams()));
        yt->SetXAchseRelativ(false);
    }
    created->InitAddALine();
    created->AddALine(*line);
    created->DoneAddALine();
    created->SetHbText(QStringLiteral("Diagrammtitel: ?"));
    ChangeDiagrammName(created->Diahandle, created->GetHbText());
    if (yt) {
        yt->AutoX();
        yt->AutoY();
    }
    created->SetisVisible(true);
}

}  // namespace diagrams::ui
