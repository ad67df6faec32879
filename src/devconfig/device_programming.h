#pragma once
// Programming from the configuration dialog: the working image, or an image loaded from a
// configuration file, into the dialog's device, with the CAN displays that show the device asked
// about first and written afterwards. Both run as a programming run of one device.

#include "devconfig/programming_run.h"

#include <cstdint>
#include <optional>

namespace logger {
class LineList;
}

namespace devconfig {

// `SendAndSaveConfig`: true when the device holds the image and the system tables took it over.
// The user declining the display question, a connection that does not open or a failed write give
// false; the working image is never changed here.
bool SendAndSaveConfig(const logger::images::TIxon200& working, std::int32_t canId, ProgrammingTarget target,
                       ProgrammingTools tools);

// Where a loaded image goes besides the device: the system table of the dialog and the data lines
// of a CAN id that the image replaces.
struct LoadedImageTarget {
    std::int32_t tableHandle = -1;
    logger::LineList* lines = nullptr;
};

// `SendAndSaveConfigFromLoaded`: the loaded image into the device of canId, which takes the CAN id
// stored in the image. On success the old CAN id's data lines and entry go when the id changed, the
// image is stored under its own CAN id, which is answered; working is the dialog's image before, the
// old side of the audit trail.
std::optional<std::int32_t> SendAndSaveConfigFromLoaded(const logger::images::TIxon200& loaded,
                                                        const logger::images::TIxon200& working,
                                                        std::int32_t canId, ProgrammingTarget target,
                                                        LoadedImageTarget loadedTarget,
                                                        ProgrammingTools tools);

}  // namespace devconfig
