/*
 * Rebuilds a mean or sum line from the definition in its composition. Both computations follow the
 * same path: check the kind flag, find the source line, delete the old samples, copy the stored
 * definition into the parameter object and compute under a progress bar. The old samples may go
 * only after the source is found, since they could not be replaced without it.
 */
#include "measuring/list/derived_recalc.h"

#include "foundation/app/global_notify.h"
#include "measuring/line/dline.h"
#include "measuring/line/sum_mean.h"
#include "measuring/list/multi_line.h"

namespace ft = foundation::time;

namespace measuring::list {

namespace {

QString recalcText(int id, const char* name) {
    const LineServices& s = services();
    const QString n = QString::fromLatin1(name);
    // Without a text service the name itself becomes the caption.
    return s.getText ? s.getText(id, n) : n;
}

// The source line of a derived line, when the list holds it (and it is not the line itself).
line::TDLine* sourceOf(const line::TDLine& derived, const tMultiLine& lines) {
    const auto& c = derived.composition();
    line::TDLine* source = lines.FindALineByDeviceAndChannel(c.ExtCanId, c.ExtKanal);
    // A definition that points at its own line counts as having no source; otherwise Deldaten
    // would delete the very samples to compute from.
    return source != &derived ? source : nullptr;
}

std::int32_t recalcNewestTime(const line::TDLine& line) {
    // The lock spans count and read, so the last index still fits when the time is fetched.
    // Samples count from 1, so the newest is at index count; an empty line gives kInvalidTime.
    std::lock_guard guard(line.Lock());
    const std::int32_t count = line.getAnzahl();
    return count > 0 ? line.getDatenTime(count) : ft::kInvalidTime;
}

// The progress bar over the source line's samples; removed when the computation ends, also by an
// exception.
class RecalcProgressBar {
public:
    RecalcProgressBar(const QString& caption, std::int32_t maximum) {
        // Without a hub no bar is shown and the computation runs all the same.
        if (auto* hub = foundation::app::GlobalNotify()) {
            hub->InstallProgressBar(caption, maximum);
        }
    }
    ~RecalcProgressBar() {
        if (auto* hub = foundation::app::GlobalNotify()) {
            hub->DeInstallProgressBar();
        }
    }
    // Not copyable, because each copy would remove the bar once more.
    RecalcProgressBar(const RecalcProgressBar&) = delete;
    RecalcProgressBar& operator=(const RecalcProgressBar&) = delete;
};

// `TDLine.Progress`.
void recalcProgress(std::int32_t count) {
    if (services().progress) {
        services().progress(count);
    }
}

}  // namespace

void RecalcHalvorMittel(line::TDLine& line, const tMultiLine& lines) {
    const auto& c = line.composition();
    if (c.IsItMittel == 0 || c.MittelType == line::kMeanList) {
        return;
    }
    line::TDLine* source = sourceOf(line, lines);
    if (source == nullptr) {
        return;
    }
    line.Deldaten();
    // A reference, so the values written below stay in the object Halvorparameter() returns; only
    // the fields of the line's own mode are set.
    line::MeanParameters& p = line::Halvorparameter();
    const std::uint8_t mode = c.MittelType;
    if (mode == line::kMeanIntervals) {
        p.intervalType = c.ExtInterValType;
        p.intervalStart = c.ExtStart;
        p.intervalLength = c.ExtInterval;
    } else if (mode == line::kMeanMoving) {
        p.movingWindow = c.ExtInterval;
        p.movingStart = c.ExtStart;
        // The window's end is not taken from the definition but from the source's newest sample,
        // so data added since is included.
        p.movingEnd = recalcNewestTime(*source);
    }
    RecalcProgressBar bar(
        recalcText(1823, "StResBericht9") + QLatin1Char(' ') + line.getErstelletext(0x010000),
        source->getAnzahl());
    line::BerechneHalvorMittel(*source, line, mode, p, {}, recalcProgress);
}

void ReCalcSumme(line::TDLine& line, const tMultiLine& lines) {
    const auto& c = line.composition();
    if (c.IsItSumme == 0) {
        return;
    }
    line::TDLine* source = sourceOf(line, lines);
    if (source == nullptr) {
        return;
    }
    line.Deldaten();
    line::SumParameters& p = line::Summenparameter();
    p.start = c.ExtStart;
    p.end = recalcNewestTime(*source);
    p.interval = c.ExtInterval;
    p.type = c.ExtInterValType;
    RecalcProgressBar bar(recalcText(1824, "StResBericht10"), source->getAnzahl());
    line::BerechneSumme(*source, line, p, recalcProgress);
}

void RecalcSummeOderMittel(line::TDLine& line, const tMultiLine& lines) {
    // Each call tests its own flag and returns at once for a line of the other kind.
    RecalcHalvorMittel(line, lines);
    ReCalcSumme(line, lines);
}

}  // namespace measuring::list
