/*
 * Builds the table of services that the measuring code calls, with lambdas that forward to the
 * foundation and logger libraries, and hands out one shared instance of it. Members not assigned
 * here keep the defaults of the struct until a caller sets them through the reference from
 * services().
 */
#include "measuring/services.h"

#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "logger/images/sensor_list.h"
#include "logger/setup/sensor_table.h"
#include "logger/setup/unit_table.h"

namespace measuring {

namespace {

LineServices programServices() {
    LineServices s;
    s.needToSave = [] {
        // The hub is asked for on each call and may be null; the notification is then dropped.
        if (auto* hub = foundation::app::GlobalNotify()) {
            hub->NeedToSave();
        }
    };
    s.progress = [](std::int32_t position) {
        if (auto* hub = foundation::app::GlobalNotify()) {
            hub->Progress(position);
        }
    };
    s.closing = [] { return foundation::g_shuttingDown.load(); };
    s.getText = [](int id, const QString& name) { return foundation::text::GetText(id, name); };
    s.derivedSensorName = [](std::int32_t sensor) { return logger::setup::fuehler().RTFuehlerDat(sensor); };
    s.deviceSensorName = [](std::int32_t sensor) {
        logger::images::SensorRecord record;
        // The lookup takes eight bits, so the sensor number must lie in 0 to 255 to arrive
        // unchanged.
        logger::images::IxonSensoren().getSensorByOrder(static_cast<std::uint8_t>(sensor), record);
        return record.name();
    };
    s.isUserSensor = [](std::int32_t sensor) { return logger::images::tIxonSensoren::isUserSensor(sensor); };
    s.unitName = [](std::int32_t unit) { return logger::setup::Einheit().RTEinheitDat(unit); };
    s.unitOfCode = [](std::uint16_t code) { return logger::setup::Einheit().RtLong(code); };
    s.unitOfLongCode = [](const QByteArray& code) { return logger::setup::Einheit().RtLongLong(code); };
    s.unitIndexOfName = [](const QString& name) { return logger::setup::Einheit().RtWelches(name); };
    return s;
}

}  // namespace

LineServices& services() {
    // Built on the first call; later calls return the same object, including any members replaced
    // since.
    static LineServices instance = programServices();
    return instance;
}

}  // namespace measuring
