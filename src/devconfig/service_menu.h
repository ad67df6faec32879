#pragma once
// The service menu's work without its window: mass programming of the chosen rates and sensor into
// every channel of the chosen loggers of one network, and restoring what a mass programming changed.
// Each device that is programmed goes through one programming run (its CAN displays followed up at
// the end); in service mode every changed value is recorded in the restore list first.
//
// Main thread only, like the programming run it uses.

#include "devconfig/programming_run.h"
#include "devconfig/restore_list.h"
#include "devconfig/service_rules.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace logger::tables {
class TSystemtabelle;
class tIxonArray;
}  // namespace logger::tables

namespace devconfig {

// A device of the list: its name and CAN id.
struct ServiceDevice {
    QString name;
    std::int32_t canId;
};

class ServiceMenu {
public:
    ServiceMenu(logger::tables::TSystemtabelle& tables, const service::tIxonSensoren& sensors,
                const service::TEinheitDat& units, TRestoreList& restoreList);

    void SetConnectionHandle(std::int32_t handle) { connectionHandle_ = handle; }
    // The network's loggers, in its order, and the handle of the table that holds it.
    void SetIxonArray(logger::tables::tIxonArray& network);
    void SetService(bool on) { service_ = on; }
    bool service() const { return service_; }
    std::int32_t tableHandle() const { return tableHandle_; }
    const std::vector<ServiceDevice>& devices() const { return devices_; }
    // The measurement set-up whose data lines are made again after each device.
    void setSetup(logger::setup::DArudezo* setup) { setup_ = setup; }

    service::ServiceChoice& choice() { return choice_; }
    const service::ServiceChoice& choice() const { return choice_; }

    // `TestIxon`: whether the device's stored image differs from the choice.
    bool TestIxon(std::int32_t canId);
    // `IsSomeThingToProgram` over the chosen devices (positions in the list), last first.
    bool IsSomeThingToProgram(const std::vector<int>& selected);
    // Whether the restore list holds records of this table.
    bool hasRestoreRecords() const { return restoreList_.GetCount(tableHandle_) > 0; }

    // "Programmieren" over the chosen devices; the number of devices programmed.
    int programSelected(const std::vector<int>& selected, const ProgrammingTools& tools);
    // "Wiederherstellen" over every device of the list; the number of devices restored.
    int restoreAll(const ProgrammingTools& tools);

    // `DoProgrammIxon`: the choice applied to the device's image and, when anything changed, written.
    bool DoProgrammIxon(ProgrammingRun& run, std::int32_t canId);
    // `SetzeSensor` on the working image, recording the old sensor number in service mode.
    void SetzeSensor(std::int32_t canId, int channel, const service::SensorRecord& record);
    // `RestoreCallBack`: one old value back into the working image.
    void RestoreCallBack(std::int32_t canId, int channel, int kind, std::int32_t value);

    const logger::images::TIxon200* working() const { return working_.get(); }

private:
    ProgrammingTarget target();
    void loadWorking(std::int32_t canId);

    logger::tables::TSystemtabelle& tables_;
    const service::tIxonSensoren& sensors_;
    const service::TEinheitDat& units_;
    TRestoreList& restoreList_;
    logger::tables::tIxonArray* network_ = nullptr;
    logger::setup::DArudezo* setup_ = nullptr;
    std::int32_t connectionHandle_ = -1;
    std::int32_t tableHandle_ = -1;
    std::vector<ServiceDevice> devices_;
    service::ServiceChoice choice_;
    bool service_ = false;
    bool recordSensor_ = true;
    bool restoredSomething_ = false;
    std::unique_ptr<logger::images::TIxon200> working_;
};

}  // namespace devconfig
