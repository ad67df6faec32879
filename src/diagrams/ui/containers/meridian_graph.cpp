/*
 * Shows one line of the window at a time in three bars, for its minimum, maximum and mean over a
 * time range. The window keeps the full line list, while nowLine_ holds the zero-based index of
 * the line the bars are bound to, or -1 for none. setNowLine rebinds the bars, and recompute sends
 * the stored range to all lines and then has the bars fetch new values. Adding lines runs through
 * InitAddALine, AddALine and DoneAddALine, which drop the bars, collect the lines and build the
 * bars again. The stored form relies on there being three bars exactly when there are lines.
 */
#include "diagrams/ui/containers/meridian_graph.h"

#include "diagrams/items/bar_rules.h"
#include "diagrams/kinds.h"
#include "diagrams/window_record.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/time/time_scale.h"
#include "measuring/line/dline.h"

#include <QGuiApplication>
#include <QIODevice>
#include <QPainter>
#include <QtEndian>

#include <algorithm>

namespace diagrams::ui {

TCustomMeridianBarGraph::TCustomMeridianBarGraph(QWidget* parent)
    : TCustomBarGraph(parent), fromTime_(foundation::time::kInvalidTime), toTime_(foundation::time::kInvalidTime) {
    // The same 5 and 6 come back as button tags in DiaBasisSpeedBarSpeedButtonpressed, so the two
    // places must change together.
    speedBar_->ForMeridian(5, 6);
    // The current line's text, right-aligned on the speed bar.
    speedBar_->OnPaint = [this](foundation::controls::TCanvasPanel& bar, QPainter& painter) {
        // On a bar 351 pixels wide the text gets 351 - 140 - 6 = 205 pixels. The caption property
        // is filled by setNowLine.
        painter.drawText(bar.rect().adjusted(140, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter,
                         speedBar_->property("caption").toString());
    };
    SetHbText({});
    resize(351, 243);
    SetNTS(false);
}

std::int32_t TCustomMeridianBarGraph::Kennung() const {
    return kind::kMeridianBar;
}

// Without a finder, without a caller or with a caller that is no TDiag the answer is false.
bool TCustomMeridianBarGraph::isCallerZeroBased() const {
    TDiaBasis* caller = OnFindCallerDia ? OnFindCallerDia(CallerHandle) : nullptr;
    const auto* yt = dynamic_cast<const TDiag*>(caller);
    return yt && yt->getZeroBased();
}

// Takes a one-based number and clamps it to the list: with three lines, 0 gives index 0 and 4
// gives index 2. An empty list gives -1 and unbinds the bars. An unchanged index returns early, so
// callers that need the bars bound again set nowLine_ to -1 first. The values are not recomputed
// here.
void TCustomMeridianBarGraph::setNowLine(int number) {
    const int last = static_cast<int>(GettDLineList().size()) - 1;
    const int index = std::min(std::max(number - 1, 0), last);
    if (index == nowLine_)
        return;
    nowLine_ = static_cast<std::int16_t>(index);
    TDLine* line = index >= 0 ? GettDLineList()[static_cast<std::size_t>(index)] : nullptr;
    DigiForAll([line](int, TDiaBasis& bar) {
        static_cast<TBar&>(bar).ChangeLine(line);
        return -1;
    });
    if (line) {
        speedBar_->setProperty("caption", TDLineView(*line).getErstelletext(0x1000));
        speedBar_->update();
    }
    SetNTS(true);
}

void TCustomMeridianBarGraph::recompute() {
    CmdForMeridianDia(*this, 2, fromTime_, toTime_, isCallerZeroBased());
}

void TCustomMeridianBarGraph::DiaBasisSpeedBarSpeedButtonpressed(int tag) {
    if (tag != 5 && tag != 6) {
        TCustomBarGraph::DiaBasisSpeedBarSpeedButtonpressed(tag);
        return;
    }
    // Override cursors stack in Qt, so each one set needs its restore; a return added in between
    // would leave the wait cursor on.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The clamping in setNowLine means that stepping stops at the ends of the list and does not
    // wrap around.
    setNowLine(getNowLine() + (tag == 5 ? -1 : 1));
    recompute();
    QGuiApplication::restoreOverrideCursor();
}

bool TCustomMeridianBarGraph::CmdForMeridianDia(TDiaBasis& caller, int command, std::int32_t from,
                                                std::int32_t to, bool zeroBased) {
    // The range is kept for every command, because recompute later repeats it for command 2.
    fromTime_ = from;
    toTime_ = to;
    if (command != 2)
        return TCustomBarGraph::CmdForMeridianDia(caller, command, from, to, zeroBased);
    const std::uint8_t zb = zeroBased ? 1 : 0;
    // All lines get the range, not just the one shown, and they get it before the bars ask for new
    // values.
    for (TDLine* line : GettDLineList()) {
        line->setLow(zb, from);
        line->setHigh(zb, to);
    }
    DigiForAll([](int, TDiaBasis& bar) {
        static_cast<TBar&>(bar).NewValues();
        return -1;
    });
    return true;
}

void TCustomMeridianBarGraph::UpdateForAdded(TDLine& line, std::int32_t, std::int32_t) {
    std::int32_t first = 0;
    std::int32_t last = 0;
    // The range becomes that of the added line and replaces the previous one for all lines; the
    // two times passed in are not used.
    line.GetErsteUndLetzteZeit(0, first, last);
    CmdForMeridianDia(*this, 2, first, last, isCallerZeroBased());
}

void TCustomMeridianBarGraph::BeendeMessung() {
    TCustomBarGraph::BeendeMessung();
    recompute();
}

void TCustomMeridianBarGraph::DataDeleted() {
    recompute();
}

QString TCustomMeridianBarGraph::GetHint(QPoint pos) const {
    if (ShowHeader() && headerPart().PtInRect(pos.x(), pos.y()))
        return {};
    return TCustomBarGraph::GetHint(pos);
}

// ---- the three bars -------------------------------------------------------------------------------

void TCustomMeridianBarGraph::freeBars() {
    // Runs from the end because each freed bar shortens the list, while the lower indexes stay
    // valid.
    for (int i = itemCount() - 1; i >= 0; --i)
        FreeBar(i);
}

void TCustomMeridianBarGraph::buildBars() {
    for (std::uint8_t type : {items::kBarMinimum, items::kBarMaximum, items::kBarMean})
        AddaNewBar(true)->setbarType(type);
    // The bars must exist before this, as setNowLine binds only those in the list; the reset to -1
    // keeps it from returning early when index 0 was already current.
    nowLine_ = -1;
    setNowLine(1);
}

void TCustomMeridianBarGraph::InitAddALine() {
    freeBars();
    nowLine_ = -1;
}

bool TCustomMeridianBarGraph::AddALine(TDLine* line, int* count) {
    // The lines only join the window's list: the bars show the current one.
    const bool added = TDiaWithTop::AddALine(line, count);
    SetNTS(true);
    return added;
}

void TCustomMeridianBarGraph::DoneAddALine() {
    // Three bars while there are lines, none without.
    if (gethasLines() && itemCount() == 0)
        buildBars();
    else if (!gethasLines())
        freeBars();
    // A container not yet visible is tiled and sized by AfterVisible once it shows.
    if (isVisible()) {
        tile();
        OptimalView();
    }
}

void TCustomMeridianBarGraph::deleteALine(TDLine* line) {
    int index = -1;
    // The index has to be looked up before the base call takes the line out of the list.
    const bool listed = line && isInLineList(line, index);
    TDiaWithTop::deleteALine(line);
    if (!listed)
        return;
    if (!gethasLines()) {
        freeBars();
        nowLine_ = -1;
        return;
    }
    // With lines A, B, C and B shown (index 1), deleting A makes the index 0, which is still B.
    // Deleting C changes nothing.
    if (index < nowLine_) {
        --nowLine_;  // the bars go on showing the same line
        return;
    }
    if (index == nowLine_) {
        // The bars move on to the line that took its place, or the new last one.
        const int next = std::min(index, static_cast<int>(GettDLineList().size()) - 1);
        // With A, B, C and B deleted, C takes over index 1, the same number as before, so without
        // this reset setNowLine would return and leave the bars on the old line.
        nowLine_ = -1;
        setNowLine(next + 1);
        recompute();
    }
}

// ---- stored form ----------------------------------------------------------------------------------

void TCustomMeridianBarGraph::SaveLineDatas(QIODevice& stream) {
    // Goes past the container's version, which would write the item blocks here; SaveToFile writes
    // the bars after the meridian record instead.
    TDiaBasis::SaveLineDatas(stream);
    SetNTS(false);
}

void TCustomMeridianBarGraph::SaveToFile(QIODevice& stream) {
    TCustomBarGraph::SaveToFile(stream);
    // Three little-endian 32-bit values at offsets 0, 4 and 8; any remaining bytes stay zero.
    // LoadFromFile reads the same offsets.
    QByteArray record(kMeridianRecordSize, '\0');
    qToLittleEndian<qint32>(nowLine_, record.data());
    qToLittleEndian<qint32>(fromTime_, record.data() + 4);
    qToLittleEndian<qint32>(toTime_, record.data() + 8);
    stream.write(record);
    DigiForAll([&stream](int, TDiaBasis& bar) {
        bar.SaveToFile(stream);
        return -1;
    });
    SetNTS(false);
}

bool TCustomMeridianBarGraph::skipBarBlock(QIODevice& stream) {
    // Has to match the block a bar writes in SaveToFile, since the loader uses it both to check
    // the blocks and to pass over them.
    return readExactly(stream, kWindowRecordSize) && readLineRefs(stream) &&
           readExactly(stream, kHeaderRecordSize + static_cast<qint64>(items::kBarRecordSize));
}

bool TCustomMeridianBarGraph::LoadFromFile(QIODevice& stream) {
    const qint64 start = stream.pos();
    const std::optional<StoredBase> stored = readStoredBase(stream);
    const std::optional<QByteArray> header = stored ? readExactly(stream, kHeaderRecordSize) : std::nullopt;
    const std::optional<QByteArray> record = header ? readExactly(stream, kMeridianRecordSize) : std::nullopt;
    // The record does not say how many bar blocks follow: three exactly when lines were stored.
    const int barBlocks = stored && !stored->refs.refs.empty() ? 3 : 0;
    const qint64 barsStart = stream.pos();
    bool whole = record.has_value();
    // A dry run over all bar blocks before anything is applied, so a cut stream leaves the diagram
    // unchanged and the position back at the start.
    for (int i = 0; whole && i < barBlocks; ++i)
        whole = skipBarBlock(stream);
    if (!whole) {
        stream.seek(start);
        reportDamaged(QStringLiteral("statistics bar diagram"));
        return false;
    }
    applyStoredBase(*stored);
    applyHeader(decodeHeaderRecord(*header));
    SetNTS(false);
    // Applying the stored lines may already have built bars on index 0; the reset makes the
    // setNowLine call below bind them again after their blocks are read.
    nowLine_ = -1;
    fromTime_ = qFromLittleEndian<qint32>(record->constData() + 4);
    toTime_ = qFromLittleEndian<qint32>(record->constData() + 8);
    stream.seek(barsStart);
    for (int i = 0; i < barBlocks; ++i) {
        // Blocks without a bar (no stored line resolved) are read past.
        if (TDiaBasis* bar = item(i))
            bar->LoadFromFile(stream);
        else
            skipBarBlock(stream);
    }
    // The low two bytes of the 32-bit value are enough for a 16-bit index. A stored 2 becomes
    // number 3 and index 2 again, or the last line if fewer were resolved.
    const auto storedIndex = qFromLittleEndian<qint16>(record->constData());
    setNowLine(storedIndex + 1);
    recompute();
    SetNTS(false);
    return true;
}

}  // namespace diagrams::ui
