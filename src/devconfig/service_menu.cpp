/*
 * Programs the chosen rates and sensor into a selection of devices and can later put the old
 * values back. Both directions run alike: loadWorking makes a working image for a device, the
 * image is altered, a ProgrammingRun sends it, and the outcome is reported to the restore list,
 * which keeps or drops that device's records. Old values are recorded only while service_ is set.
 * The steps share working_, recordSensor_ and restoredSomething_, so devices are handled strictly
 * one after another, and SetIxonArray has to come first.
 */
#include "devconfig/service_menu.h"

#include "foundation/text/lang.h"
#include "logger/images/channel.h"
#include "logger/images/image_factory.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/systemtabelle.h"

#include <algorithm>

namespace devconfig {

using logger::images::TIxon200;

ServiceMenu::ServiceMenu(logger::tables::TSystemtabelle& tables, const service::tIxonSensoren& sensors,
                         const service::TEinheitDat& units, TRestoreList& restoreList)
    : tables_(tables), sensors_(sensors), units_(units), restoreList_(restoreList) {}

void ServiceMenu::SetIxonArray(logger::tables::tIxonArray& network) {
    network_ = &network;
    tableHandle_ = tables_.getHandleWithArray(&network);
    // The selections passed in later are positions in this list, so rebuilding it outdates any
    // selection made before.
    devices_.clear();
    for (const auto& entry : network.SelectiveFillStringList(service::isServicedDevice))
        if (entry.image)
            devices_.push_back({entry.name, std::int32_t(entry.image->getkennung())});
}

// Dereferences network_, so callers test it for null first.
ProgrammingTarget ServiceMenu::target() {
    return ProgrammingTarget{tables_, *network_, setup_, connectionHandle_};
}

void ServiceMenu::loadWorking(std::int32_t canId) {
    const auto stored = tables_.getEEPromData(canId);
    working_ = stored ? logger::images::copyImage(*stored)
                      : logger::images::createImage(logger::images::ImageKind::Ixon200);
}

// Leaves the device's image behind in working_; a later step must load again before it edits, as
// DoProgrammIxon does.
bool ServiceMenu::TestIxon(std::int32_t canId) {
    loadWorking(canId);
    return service::differsFromChoice(*working_, choice_);
}

bool ServiceMenu::IsSomeThingToProgram(const std::vector<int>& selected) {
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (*it >= 0 && *it < int(devices_.size()) && TestIxon(devices_[std::size_t(*it)].canId))
            return true;
    return false;
}

int ServiceMenu::programSelected(const std::vector<int>& selected, const ProgrammingTools& tools) {
    if (!network_ || (!choice_.rates && !choice_.sensor) || !IsSomeThingToProgram(selected))
        return 0;
    // A channel has one record, so a new run would overwrite the old values of an earlier one.
    // Refusing the question keeps the earlier records and programs nothing; agreeing clears the
    // whole table, including devices outside this selection.
    if (service_ && hasRestoreRecords()) {
        if (!tools.prompts.ask(foundation::text::GetText(0, QStringLiteral("StResRestoreSpeicher")),
                               BoxKind::Information))
            return 0;
        restoreList_.Clear(tableHandle_);
    }
    ProgrammingRun run(target(), tools);
    if (!run.CanDisplayMessage())
        return 0;
    // From here to UnprepareBrannorTrans there is no early return, so that the two stay paired.
    run.prepareBrannorTrans();
    int programmed = 0;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (*it >= 0 && *it < int(devices_.size()) && DoProgrammIxon(run, devices_[std::size_t(*it)].canId))
            ++programmed;
    run.followUpDisplays();
    run.UnprepareBrannorTrans();
    return programmed;
}

bool ServiceMenu::DoProgrammIxon(ProgrammingRun& run, std::int32_t canId) {
    loadWorking(canId);
    const auto bytes = working_->getEEPromData();
    // Taken before the first setter, since the comparison at the end decides whether anything is
    // sent at all.
    const std::vector<std::uint8_t> before(bytes.begin(), bytes.end());
    const std::uint8_t type = working_->GetIxonTyp();
    for (int n = 1; n <= working_->getChannelCount(); ++n) {
        auto* k = working_->getKanal(n);
        if (choice_.rates) {
            if (std::int32_t(k->getAbtastRate()) != choice_.sampleRate) {
                if (service_)
                    restoreList_.setAbtastRate(tableHandle_, canId, k->getAbtastRate(), n);
                // The top sample rate of the rate rules, 60000, still fits in 16 bits.
                k->setAbtastRate(std::uint16_t(choice_.sampleRate));
            }
            if (std::int32_t(k->getSpeicherRate()) != choice_.storageRate) {
                if (service_)
                    restoreList_.setSpeicherRate(tableHandle_, canId, std::int32_t(k->getSpeicherRate()), n);
                k->setSpeicherRate(std::uint32_t(choice_.storageRate));
            }
        }
        if (choice_.sensor && service::isSensAllowedOnChannel(type, n, choice_.sensor->record.number())) {
            const service::SensorRecord& target = choice_.sensor->targetFor(n);
            if (k->getSensorart_Benutzer() != target.number())
                SetzeSensor(canId, n, target);
        }
    }
    if (std::ranges::equal(working_->getEEPromData(), before))
        return false;
    // The records made above are still unfixed here: success fixes them, failure removes them.
    if (run.LowProgrammIxon(canId, *working_)) {
        restoreList_.KeinFehlerOnProgramm(tableHandle_, canId);
        return true;
    }
    restoreList_.FehlerOnProgramm(tableHandle_, canId);
    return false;
}

void ServiceMenu::SetzeSensor(std::int32_t canId, int channel, const service::SensorRecord& record) {
    auto* k = working_ ? working_->getKanal(channel) : nullptr;
    if (!k || record.number() == logger::images::kNoSensor)
        return;
    if (service_) {
        // During a restore the number in the channel is the programmed one. With old number 5 and
        // programmed 9, recording here would put 9 into the record, and a second attempt after a
        // failed restore would write 9 instead of 5.
        if (recordSensor_)
            restoreList_.SetSensOrder(tableHandle_, canId, k->getSensorart_Benutzer(), channel);
        recordSensor_ = true;
    }
    service::applySensorRecord(*working_, channel, record, units_);
}

int ServiceMenu::restoreAll(const ProgrammingTools& tools) {
    if (!network_ || !hasRestoreRecords())
        return 0;
    ProgrammingRun run(target(), tools);
    if (!run.CanDisplayMessage())
        return 0;
    run.prepareBrannorTrans();
    int restored = 0;
    for (auto it = devices_.rbegin(); it != devices_.rend(); ++it) {
        const std::int32_t canId = it->canId;
        loadWorking(canId);
        // Reset for each device, or one restored device would cause all later ones to be
        // programmed as well.
        restoredSomething_ = false;
        restoreList_.GetDataForCanIDAndDelete(
            tableHandle_, canId, [this](std::int32_t id, int channel, int kind, std::int32_t value) {
                RestoreCallBack(id, channel, kind, value);
            });
        if (!restoredSomething_)
            continue;
        // Handing out the values has unfixed this device's records, so success can delete them and
        // failure fixes them for another try.
        if (run.LowProgrammIxon(canId, *working_)) {
            restoreList_.KeinFehlerOnRestore(tableHandle_, canId);
            ++restored;
        } else {
            restoreList_.FehlerOnRestore(tableHandle_, canId);
        }
    }
    run.followUpDisplays();
    run.UnprepareBrannorTrans();
    return restored;
}

void ServiceMenu::RestoreCallBack(std::int32_t canId, int channel, int kind, std::int32_t value) {
    // A record for a channel this image lacks is passed over and does not count as a restored
    // value.
    auto* k = working_ ? working_->getKanal(channel) : nullptr;
    if (!k)
        return;
    switch (kind) {
        case kRestoreSampleRate:
            k->setAbtastRate(std::uint16_t(value));
            break;
        case kRestoreStorageRate:
            k->setSpeicherRate(std::uint32_t(value));
            break;
        case kRestoreSensor: {
            service::SensorRecord record;
            sensors_.getSensorByOrder(std::uint8_t(value), record);
            recordSensor_ = false;
            SetzeSensor(canId, channel, record);
            // An unknown number changes nothing; the next sensor change is recorded again all the same.
            recordSensor_ = true;
            break;
        }
        default:
            return;
    }
    restoredSomething_ = true;
}

}  // namespace devconfig
