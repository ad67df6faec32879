/*
 * Makes a job's tick clock, its tick length divided by a scale from the registry that is held
 * between 1 and 1000.
 */
#include "plugins/common/job_clock.h"

#include "plugins/common/plugin_registry.h"

#include <algorithm>

namespace plugins::common {

std::unique_ptr<platform::TickClock> makeJobClock() {
    const std::uint32_t scale = std::clamp<std::uint32_t>(
        PluginRegistry().readDword(QLatin1String(kPluginsKey), QLatin1String(kTimeScaleValue), 1), 1, 1000);
    // Nanoseconds come before the division: scale 100 gives 550000 ns, while whole milliseconds
    // would give 0, by which now() would then divide.
    return std::make_unique<platform::SteadyTickClock>(
        std::chrono::nanoseconds(std::chrono::milliseconds(platform::kTickMilliseconds)) / scale);
}

}  // namespace plugins::common
