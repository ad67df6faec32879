// Merging another data file into the open set-up, and the single-diagram file: the configuration block
// with only the devices, networks and channels tagged for one diagram.
//
// Tagging, untagging and writing a single-diagram file leave the changed flags of the set-up, the cycle
// settings and the system tables as they are: that file is not the document, and clearing them would
// let unsaved changes of the document go unnoticed.

#include "logger/services.h"
#include "logger/setup/darudezo.h"

namespace logger::setup {

bool DArudezo::DateiDazuLaden(QIODevice& stream) {
    error_.clear();
    if (!readBlock(stream, true))
        return false;
    LineList* lines = loggerServices().lineList;
    return !lines || lines->LoadALot(stream) || fail(lineListError(*lines, stream));
}

void DArudezo::setToolFlag(std::int16_t address) {
    if (!save_) {
        save_ = std::make_unique<Lists>();
        save_->sortedNetworks = false;
    }
    const DeviceRecord* device = getpInternRecByNetzAdress(address);
    if (!device)
        return;
    const std::int32_t type = FindGeraet(device->name(), true);
    if (type >= 0)
        addNetwork(*save_, type, address, false);
}

void DArudezo::setChannelFlag(std::int16_t address, std::int16_t channel) {
    setToolFlag(address);
    if (const TKanalRecord* record = FindeKanalRecord(address, channel))
        save_->channels.push_back(std::make_unique<TKanalRecord>(*record));
}

void DArudezo::ResetAllSaveFlags() {
    save_.reset();
}

bool DArudezo::SaveEinzelDiaFile(QIODevice& stream) {
    static const Lists kNothingTagged;
    return writeBlock(stream, save_ ? *save_ : kNothingTagged, false);
}

}  // namespace logger::setup
