// A diagram's own output cycle and data file (the customer adaptation): the record the cycle dialog
// edits, and what taking it changes on the diagram's lines - the mean switch on every line and the
// local cycle on every line that records (a line whose own cycle is -1 stays stopped).
#include "diagrams/kinds.h"
#include "diagrams/ui/dia_basis.h"
#include "measuring/line/dline.h"

namespace diagrams::ui {

MorvenauParam TDiaBasis::getMorvenAuParam() const {
    MorvenauParam p;
    p.Diahandle = Diahandle;
    p.standardHeader = StandardHeaderText(Kennung());
    p.header = GetHbText();
    p.path = MorvenauPath;
    p.flag = MorvenauFlag;
    p.cycleFactor = LocalCycle;
    p.calcMean = CalcMean;
    return p;
}

void TDiaBasis::setMorvenauParam(const MorvenauParam& param) {
    MorvenauPath = param.path.left(kMorvenauPathLength);
    LocalCycle = param.cycleFactor;
    CalcMean = param.calcMean;
    MorvenauFlag = param.flag;
    for (TDLine* line : GettDLineList()) {
        if (!line)
            continue;
        line->setCalcMittel(CalcMean ? 1 : 0);
        if (line->getLocalCycle() != -1)
            line->setLocalCycle(LocalCycle);
    }
    SetNTS(true);
}

}  // namespace diagrams::ui
