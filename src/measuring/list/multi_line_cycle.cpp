// The line list's part of a measuring cycle: polling the loggers of a network into the lines, the
// after-cycle calculations and commit (cycle thread), the lines' after-cycle checks (main thread),
// the start and end of a measurement and the pump markers.
//
// Every step that changes lines on the cycle thread runs inside the value-table lock (a blocking
// send to the main window), taken before any line or protocol lock and released also when an
// exception passes. The walk works on a snapshot of the list, so the main thread may add and remove
// lines meanwhile; a removed line lives on until the walk lets it go.
#include "foundation/time/rlm.h"
#include "measuring/line/reply_values.h"
#include "measuring/list/cycle_hooks.h"
#include "measuring/list/multi_line.h"

namespace ft = foundation::time;
using logger::protocol::MeasurementRecord;

namespace measuring::list {

namespace {

cycle::ValueTableLock& valueTableLock() {
    // Without a main window there is nothing to lock.
    struct NoLock final : cycle::ValueTableLock {
        void lock() override {}
        void unlock() override {}
    };
    static NoLock none;
    cycle::ValueTableLock* lock = cycleHooks().valueTableLock;
    return lock != nullptr ? *lock : none;
}

bool stopRequested() {
    const auto& stop = cycleHooks().stopRequested;
    return stop && stop();
}

void setMeasuringTime(const std::vector<LinePtr>& lines) {
    const std::int32_t now = ft::rlm().GetTimeHolded();
    for (const LinePtr& line : lines) {
        line->setMesszeit(now);
    }
}

// A primary line (channel 1 to 100) of a device of this network.
bool polledIn(const TDLine& line, const logger::tables::tIxonArray& network) {
    const TKanalRecord* r = line.kanalRecord();
    return r != nullptr && r->channel() <= 100 && network.ReturnIxonEntry(r->device()) != nullptr;
}

}  // namespace

void tMultiLine::MesseAlleIxon(const logger::tables::tIxonArray& network) {
    cycle::ValueTableLockGuard guard(valueTableLock());
    const std::vector<LinePtr> lines = snapshot();
    setMeasuringTime(lines);
    MeasurementRecord reply;  // shared by the whole run
    std::int32_t lastCanId = -1;
    for (const LinePtr& line : lines) {
        if (!polledIn(*line, network)) {
            continue;
        }
        if (stopRequested()) {
            break;  // the remaining lines get no value in this cycle
        }
        measureLine(*line, network, lines, reply, lastCanId);
    }
}

void tMultiLine::measureLine(TDLine& line, const logger::tables::tIxonArray&, const std::vector<LinePtr>& all,
                             MeasurementRecord& reply, std::int32_t& lastCanId) {
    const CycleHooks& h = cycleHooks();
    TKanalRecord* record = line.kanalRecord();
    const std::int32_t canId = record->device();
    const std::int16_t channel = record->channel();
    if (line.getisFormel() || channel > 100 || channel < 1 || !h.deviceExists || !h.deviceExists(canId) ||
        !h.ixonCycle) {
        return;
    }
    const auto own = record->channelObject();
    if (own == nullptr) {
        return;
    }
    std::optional<line::IxonValueRecord> values;
    if (own->getMIxonTyp() != 0) {
        reply.clear();
        h.ixonCycle(canId, channel, own.get(), nullptr, reply);
        if (stopRequested()) {
            return;
        }
        lastCanId = -1;  // a two-channel reply no longer lies in the buffer
        values = line::ErmittleWerte208(reply, *own);
    } else {
        TKanalRecord::ChannelPtr pair[2];
        pair[channel == 1 ? 0 : 1] = own;
        for (const LinePtr& other : all) {
            const TKanalRecord* r = other->kanalRecord();
            if (r != nullptr && r->device() == canId && r->channel() <= 100 && r->channel() >= 1 &&
                r->channel() != channel) {
                pair[r->channel() == 1 ? 0 : 1] = r->channelObject();
                break;
            }
        }
        // A channel without a line of its own: the device's image stands in for it.
        std::shared_ptr<const logger::images::TIxon200> image;
        for (int i = 0; i < 2; ++i) {
            if (pair[i] == nullptr && h.deviceImage) {
                if (!image) {
                    image = h.deviceImage(canId);
                }
                if (image) {
                    if (const auto* c = image->getKanal(i + 1)) {
                        pair[i] = TKanalRecord::ChannelPtr(image, c);
                    }
                }
            }
        }
        if (canId != lastCanId) {
            reply.clear();
            h.ixonCycle(canId, channel, pair[0].get(), pair[1].get(), reply);
            if (stopRequested()) {
                return;
            }
            lastCanId = canId;
        }
        values = line::ErmittleWerte(reply, channel, pair[0].get(), pair[1].get());
    }
    if (values) {
        line.IxonOnlineAddDatenWert(*values);
    }
}

void tMultiLine::AllSensBroken(const logger::tables::tIxonArray& network) {
    cycle::ValueTableLockGuard guard(valueTableLock());
    const std::vector<LinePtr> lines = snapshot();
    setMeasuringTime(lines);
    const line::IxonValueRecord broken{ft::kNoValue, ft::kNoValue, ft::kNoValue, 0};
    for (const LinePtr& line : lines) {
        if (polledIn(*line, network)) {
            line->IxonOnlineAddDatenWert(broken);
        }
    }
}

void tMultiLine::BerechnungenNachZyklus() {
    cycle::ValueTableLockGuard guard(valueTableLock());
    const FormulaHooks& f = services().formulas;
    if (f.runVariables) {
        f.runVariables();
    }
    if (services().options.isHalvorSpec && f.runRules) {
        f.runRules();
    }
    const std::vector<LinePtr> lines = snapshot();
    if (f.onlineCalc) {
        for (const LinePtr& line : lines) {
            if (line->getisFormel() && !f.onlineCalc(*line) && f.hideCalcErrors) {
                f.hideCalcErrors();
            }
        }
    }
    for (const LinePtr& line : lines) {
        if (line->IstKanalAktiviert(1)) {
            line->NowAddIt();
        }
    }
    DoAllAdded();
}

void tMultiLine::BeforeCycle() {
    for (const LinePtr& line : snapshot()) {
        line->BeforeCycle();
    }
}

void tMultiLine::AfterCycle() {
    const std::vector<LinePtr> lines = snapshot();
    for (const LinePtr& line : lines) {
        line->AfterCycle();
    }
    const LineServices& s = services();
    if (s.options.isWendrikXML && s.exportXml && s.exportXml()) {
        for (const LinePtr& line : lines) {
            if (s.xmlExporter != nullptr && line->IstKanalAktiviert(1) && line->GetMayInsertInXML() != 0) {
                s.xmlExporter->ExportLastFor(*line);
            }
            line->SetMayInsertInXML(0);
        }
        if (s.xmlExporter != nullptr) {
            s.xmlExporter->SaveAllFromList();
        }
    }
    collectRetired();
}

void tMultiLine::DoAllAdded() {
    NotifyEvent handler;
    {
        std::lock_guard guard(handlerLock_);
        handler = onAllAdded_;
    }
    if (handler) {
        handler();
    }
}

void tMultiLine::SetOnAllAdded(NotifyEvent handler) {
    std::lock_guard guard(handlerLock_);
    onAllAdded_ = std::move(handler);
}

void tMultiLine::StartMessung() {
    exportRows_ = std::make_unique<QStringList>();
    const CycleHooks& h = cycleHooks();
    if (h.engineMeasuring) {
        h.engineMeasuring(true);
    }
    if (services().formulas.startMeasuring) {
        services().formulas.startMeasuring();
    }
    for (const LinePtr& line : snapshot()) {
        line->StartMessung();
    }
    valueTableLock().unlock();  // the value tables start unlocked
    measuring_ = true;
}

void tMultiLine::BeendeMessung() {
    exportRows_.reset();
    const CycleHooks& h = cycleHooks();
    if (h.engineMeasuring) {
        h.engineMeasuring(false);
    }
    if (services().formulas.endMeasuring) {
        services().formulas.endMeasuring();
    }
    for (const LinePtr& line : snapshot()) {
        line->BeendeMessung();
    }
    measuring_ = false;
}

void tMultiLine::AddPumpenStartStopDaten(std::int32_t canId, std::uint8_t state) {
    const CycleHooks& h = cycleHooks();
    if (!measuring_ || !h.deviceImage) {
        return;
    }
    const auto image = h.deviceImage(canId);
    if (!image) {
        return;
    }
    for (int channel = 1; channel <= image->getChannelCount(); ++channel) {
        if (TDLine* line = FindALineByDeviceAndChannel(canId, channel)) {
            line->addPumpenStatus(state);
        }
    }
}

}  // namespace measuring::list
