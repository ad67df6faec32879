/*
 * Programs one device from the dialog, either with the working image or with one loaded from a
 * file. Both paths ask about the CAN displays first, then open the connection, write the image and
 * finally adapt the displays. An early exit at any of the first three steps skips what follows.
 * The loaded path also does the bookkeeping in the system tables itself, because the image may
 * bring a different CAN id.
 */
#include "devconfig/device_programming.h"

#include "logger/images/image_factory.h"
#include "logger/services.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/systemtabelle.h"

namespace devconfig {

namespace {

// The CAN displays showing the device, asked about unless the image is a display itself; false when
// the user declines.
bool askAboutDisplays(ProgrammingRun& run, const logger::images::TIxon200& image, std::int32_t canId,
                      const ProgrammingPrompts& prompts) {
    if (image.GetIxonTyp() == kCanDisplayTypeCode)
        return true;
    // No display shows this device, so there is nothing to ask and programming may go on.
    if (!run.collectDisplaysFor(image, canId))
        return true;
    if (prompts.ask(run.BildeFehlerString(), BoxKind::Warning))
        return true;
    // The displays were collected before the question, so declining has to empty the run's list
    // again.
    run.clearDisplays();
    return false;
}

// Lifts the network's block of automatic display settings however the scope is left.
struct DisplaySettingsBlock {
    logger::tables::tIxonArray& network;
    explicit DisplaySettingsBlock(logger::tables::tIxonArray& n) : network(n) {
        network.SetblockAutoCanDisplaySettings(true);
    }
    // Sets the flag to false instead of restoring an earlier value, so these blocks must not be
    // nested.
    ~DisplaySettingsBlock() { network.SetblockAutoCanDisplaySettings(false); }
    DisplaySettingsBlock(const DisplaySettingsBlock&) = delete;
    DisplaySettingsBlock& operator=(const DisplaySettingsBlock&) = delete;
};

}  // namespace

bool SendAndSaveConfig(const logger::images::TIxon200& working, std::int32_t canId, ProgrammingTarget target,
                       ProgrammingTools tools) {
    // Copied before tools is moved into the run; afterwards tools.prompts would be a moved-from
    // object.
    const ProgrammingPrompts prompts = tools.prompts;
    ProgrammingRun run(target, std::move(tools));
    if (!askAboutDisplays(run, working, canId, prompts))
        return false;
    if (!run.OpenCom())
        return false;
    if (!run.LowProgrammIxon(canId, working))
        return false;
    run.PasseAlleCanDisplaysan();
    return true;
}

std::optional<std::int32_t> SendAndSaveConfigFromLoaded(const logger::images::TIxon200& loaded,
                                                        const logger::images::TIxon200& working,
                                                        std::int32_t canId, ProgrammingTarget target,
                                                        LoadedImageTarget loadedTarget,
                                                        ProgrammingTools tools) {
    // An own copy keeps the old side of the audit trail independent of what later happens to
    // working.
    const std::unique_ptr<logger::images::TIxon200> before = logger::images::copyImage(working);
    const ProgrammingPrompts prompts = tools.prompts;
    ProgrammingRun run(target, std::move(tools));
    if (!askAboutDisplays(run, loaded, canId, prompts))
        return std::nullopt;
    if (!run.OpenCom())
        return std::nullopt;
    // The device is still addressed by its old id here. The table and line changes all come after
    // this check, so a failed write does not reach them.
    if (run.programImage(canId, loaded) != WriteOutcome::Programmed)
        return std::nullopt;

    const std::int32_t newId = loaded.getkennung();
    if (newId != canId) {
        // Covers just the two deletions and ends with this branch. For example, an image with id 9
        // written to device 5 removes the lines and entry of 5 here, and 9 is entered below with
        // the block lifted.
        const DisplaySettingsBlock block(target.network);
        if (loadedTarget.lines)
            loadedTarget.lines->DeleteAllLinesWithCanId(canId);
        target.tables.deleteWithCanID(canId);
    }
    before->AuditTrailChanges(loaded);
    target.tables.addCanID(loadedTarget.tableHandle, newId, loaded.GetIxonTyp());
    target.tables.SetEEPromData(newId, loaded);
    target.tables.ReconnectChannels();
    if (target.setup)
        target.setup->createLines();
    // Registers the id from the image, not canId, since that is the one the device now carries.
    run.addProgrammed(newId);
    run.PasseAlleCanDisplaysan();
    return newId;
}

}  // namespace devconfig
