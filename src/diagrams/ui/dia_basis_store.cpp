// TDiaBasis: the stored form (window record and line references).

#include "diagrams/services.h"
#include "diagrams/ui/dia_basis.h"

#include <QIODevice>

namespace diagrams::ui {

// Writes one reference per list entry, in list order, so that LoadLineDatas can add the lines
// again in the same order. A null entry keeps its place as a default LineRef. Each reference
// carries the handle as well as the device and channel, because the loader looks a line up by one
// or the other.
void TDiaBasis::SaveLineDatas(QIODevice& stream) {
    std::vector<LineRef> refs;
    for (TDLine* line : GettDLineList()) {
        if (!line) {
            refs.push_back(LineRef{});
            continue;
        }
        const TDLineView view(*line);
        refs.push_back({view.LineHandle(), view.getGeraet(), view.getKanalNumber()});
    }
    stream.write(encodeLineRefs(&refs));
}

// The window record comes first and the line references follow; readStoredBase depends on this
// order.
void TDiaBasis::SaveToFile(QIODevice& stream) {
    WindowRecord r;
    r.Diahandle = Diahandle;
    r.AreaBound = AreaBound;
    r.BackGroundColor = BackGroundColor;
    r.Framed = Framed;
    r.FrameColor = FrameColor;
    r.BevelInner = BevelInner;
    r.BevelOuter = BevelOuter;
    r.BevelWidth = BevelWidth;
    r.Sizeable = Sizeable;
    r.Moveable = Moveable;
    r.FreeBitMap = FreeBitMap;
    r.SavedSizeable = savedSizeable_;
    r.SavedMoveable = savedMoveable_;
    r.DrawOnSizeing = DrawOnSizeing();
    r.PosAndSizeLocked = posAndSizeLocked_;
    r.Focused = focused_;
    r.UseBitMap = UseBitMap;
    // The record holds 16-bit coordinates, so only values from -32768 to 32767 come back
    // unchanged.
    r.left = static_cast<std::int16_t>(x());
    r.top = static_cast<std::int16_t>(y());
    r.width = static_cast<std::int16_t>(width());
    r.height = static_cast<std::int16_t>(height());
    r.savedLeft = savedPos_[0];
    r.savedTop = savedPos_[1];
    r.savedRight = savedPos_[2];
    r.savedBottom = savedPos_[3];
    r.PosSaved = posSaved_;
    r.CallerHandle = CallerHandle;
    r.IsSubDia = IsSubDia;
    if (services().morvenauAdaptation) {
        r.MorvenauPath = MorvenauPath;
        r.MorvenauFlag = MorvenauFlag;
        r.LocalCycle = LocalCycle;
        r.CalcMean = CalcMean;
    }
    r.isVisible = isVisible_;
    stream.write(encodeWindowRecord(r));
    SaveLineDatas(stream);
    SetNTS(false);
}

// Reads both parts without touching the diagram, so a stream that cannot be read leaves every
// member as it was.
std::optional<TDiaBasis::StoredBase> TDiaBasis::readStoredBase(QIODevice& stream) {
    const qint64 start = stream.pos();
    const std::optional<QByteArray> record = readExactly(stream, kWindowRecordSize);
    if (!record)
        return std::nullopt;
    std::optional<LineRefsRead> refs = readLineRefs(stream);
    if (!refs) {
        // The record has already been consumed here; going back to its start makes both parts
        // count as unread.
        stream.seek(start);
        return std::nullopt;
    }
    return StoredBase{decodeWindowRecord(*record), std::move(*refs)};
}

// Sets the plain members first, then the lines, and the bounds last.
void TDiaBasis::applyStoredBase(const StoredBase& stored) {
    const WindowRecord& r = stored.record;
    Diahandle = r.Diahandle;
    AreaBound = r.AreaBound;
    Framed = r.Framed;
    FrameColor = r.FrameColor;
    BevelInner = r.BevelInner;
    BevelOuter = r.BevelOuter;
    BevelWidth = r.BevelWidth;
    Sizeable = r.Sizeable;
    Moveable = r.Moveable;
    FreeBitMap = r.FreeBitMap;
    savedSizeable_ = r.SavedSizeable;
    savedMoveable_ = r.SavedMoveable;
    SetDrawOnSizeing(r.DrawOnSizeing);
    posAndSizeLocked_ = r.PosAndSizeLocked;
    UseBitMap = r.UseBitMap;
    savedPos_[0] = r.savedLeft;
    savedPos_[1] = r.savedTop;
    savedPos_[2] = r.savedRight;
    savedPos_[3] = r.savedBottom;
    posSaved_ = r.PosSaved;
    CallerHandle = r.CallerHandle;
    IsSubDia = r.IsSubDia;
    // The focus belongs to the manager; the background stays the constructor's.
    focused_ = false;
    // A record that carries no valid visibility counts as visible.
    isVisible_ = r.visibleValid ? r.isVisible : true;
    // Both the running program and the record must have the adaptation. Otherwise the four members
    // are reset, so no values from before the load remain.
    if (services().morvenauAdaptation && r.adaptationValid) {
        MorvenauPath = r.MorvenauPath;
        LocalCycle = r.LocalCycle;
        CalcMean = r.CalcMean;
        MorvenauFlag = r.MorvenauFlag;
    } else {
        MorvenauPath.clear();
        LocalCycle = 1;
        CalcMean = false;
        MorvenauFlag = 0;
    }
    LoadLineDatas(stored.refs);
    // The direction is set to kNone only while the stored bounds are applied, then put back.
    const int saved = direction();
    setDirection(direction::kNone);
    SetBounds(r.left, r.top, r.width, r.height);
    setDirection(saved);
    SetNTS(false);
}

// The Init/Done and Begin/End pairs enclose the loop and are closed even when there is no line
// list.
void TDiaBasis::LoadLineDatas(const LineRefsRead& refs) {
    InitAddALine();
    BeginUpdate();
    if (DiagramLines* list = services().lines) {
        for (const LineRef& ref : refs.refs) {
            // One flag decides the lookup for the whole set of references. A line that is not
            // found is skipped, so the diagram may come back with fewer lines.
            TDLine* line = refs.tagged ? list->FindALineByDeviceAndChannel(ref.device, ref.channel)
                                       : list->FindALineByHandle(ref.handle);
            if (line)
                AddALine(line);
        }
    }
    EndUpdate();
    DoneAddALine();
}

// Applies nothing until everything has been read; on false the diagram is unchanged and the damage
// has been reported.
bool TDiaBasis::LoadFromFile(QIODevice& stream) {
    const std::optional<StoredBase> stored = readStoredBase(stream);
    if (!stored) {
        reportDamaged(QStringLiteral("diagram window record"));
        return false;
    }
    applyStoredBase(*stored);
    return true;
}

}  // namespace diagrams::ui
