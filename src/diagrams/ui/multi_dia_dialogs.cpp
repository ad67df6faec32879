// What the manager answers to the diagram dialogs of the main window: the focused Y/t diagram (named
// axis configurations) and the own cycle records of all Y/t diagrams (the cycle dialog).
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"

namespace diagrams::ui {

TDiag* TMultiDia::retYTDia() const {
    TDiaBasis* focused = GetDia(GetFocused());
    return focused && focused->isYTDiaOrChild() ? dynamic_cast<TDiag*>(focused) : nullptr;
}

std::vector<MorvenauParam> TMultiDia::Enumerate() const {
    std::vector<MorvenauParam> records;
    ForAll([&records](int, TDiaBasis& diagram) {
        if (diagram.isYTDiaOrChild())
            records.push_back(diagram.getMorvenAuParam());
        return -1;
    });
    return records;
}

void TMultiDia::MorvenauWeiseZu(const MorvenauParam& param) {
    if (TDiaBasis* diagram = FindCallerDia(param.Diahandle)) {
        diagram->setMorvenauParam(param);
        SetNTS(true);
    }
}

}  // namespace diagrams::ui
