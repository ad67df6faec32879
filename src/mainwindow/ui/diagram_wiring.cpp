/*
 * Links the diagram manager with the event log, the menu refresh, the printouts and the saving of
 * a single diagram. Attaching stores lambdas that refer to the manager, and detaching empties the
 * same slots. Saving runs from the pop-up command through the file dialog to a file stream that is
 * either committed or cancelled. The set-up part of such a file comes from a service that is wired
 * separately.
 */
#include "mainwindow/ui/diagram_wiring.h"

#include "diagrams/services.h"
#include "diagrams/ui/dia_basis.h"
#include "diagrams/ui/multi_dia.h"
#include "events/eventlog/eventlog_services.h"
#include "foundation/dialogs/file_dialogs.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/folders.h"
#include "foundation/util/qja_file_stream.h"
#include "logger/setup/darudezo.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/ui/diagram_print_wiring.h"
#include "measuring/line/dline.h"
#include "platform/message_target.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>

namespace mainwindow::ui {

namespace {

constexpr int kSaveDiagramCommand = 56;
constexpr int kDiagramDataFolder = 1;
constexpr int kHelpSaveDiagram = 2020;

// Posted rather than called, so the main window reacts once control is back in its event loop and
// the wait cursor is already gone.
void postFileError() {
    platform::postMessage(platform::mainMessageTarget(), foundation::main_messages::kFileError);
}

}  // namespace

void attachDiagramCallers(diagrams::ui::TMultiDia& multi) {
    events::eventlog::eventLogServices().showDiaWithGXXMXX = [&multi](const QString& channel,
                                                                      std::int32_t from, std::int32_t to) {
        multi.showDiaWithGXXMXX(channel, from, to);
    };
    mainServices().windows.diagramsUpdateVisibles = [&multi](bool busy) { multi.UpdateVisibles(busy); };
    attachDiagramPrintouts(multi);
}

// The manager is not needed, since the slots are emptied whatever they hold.
void detachDiagramCallers(const diagrams::ui::TMultiDia& /*multi*/) {
    events::eventlog::eventLogServices().showDiaWithGXXMXX = {};
    mainServices().windows.diagramsUpdateVisibles = {};
    detachDiagramPrintouts();
}

void wireSingleDiagramSetup() {
    diagrams::services().saveSetupForLines = [](QIODevice& stream,
                                                const std::vector<measuring::line::TDLine*>& lines) {
        logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();
        // The marks live in the shared measurement set-up, so they must not outlast this call, or
        // a later save would include these channels. The guard clears them on every way out, and
        // after the return value has been worked out.
        const auto unmark = qScopeGuard([&setup] { setup.ResetAllSaveFlags(); });
        // Null lines are skipped. Several lines of one channel mark the same device and channel
        // number again.
        for (const measuring::line::TDLine* line : lines)
            if (line)
                setup.setChannelFlag(line->getGeraet(), line->getKanalNumber());
        return setup.SaveEinzelDiaFile(stream);
    };
}

bool saveDiagramAs(diagrams::ui::TMultiDia& multi, diagrams::ui::TDiaBasis* diagram,
                   const QString& fileName) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors are stacked in Qt, so each set needs its restore. The guard does this even
    // if an exception other than the one caught below leaves the function.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    bool ok = false;
    try {
        foundation::util::TQJAFileStream file(fileName, foundation::settings::BakDateienanlegen(), false);
        // Three ways lead to false: the file cannot be created, the diagram cannot be written, or
        // the commit fails. They all meet at the one error message below.
        if (multi.SaveEinzelDia(file, diagram)) {
            ok = file.Commit();
        } else {
            // What was written goes; the file named before stays as it was.
            file.Cancel();
        }
    } catch (const foundation::util::FileCreateError&) {
        ok = false;
    }
    if (!ok)
        postFileError();
    return ok;
}

// The answer says whose command it was, not whether a file was written. A cancelled dialog and a
// failed save also give true; the failure is reported by saveDiagramAs() itself.
bool diagramPopUpCommand(diagrams::ui::TMultiDia& multi, int command, diagrams::ui::TDiaBasis* diagram,
                         QWidget* parent, const ChooseSaveFile& chooseFile) {
    if (command != kSaveDiagramCommand)
        return false;
    const QString folder = foundation::settings::welcherPfad(kDiagramDataFolder, true);
    const QString chosen =
        chooseFile ? chooseFile(folder, kHelpSaveDiagram)
                   : foundation::dialogs::chooseFileToSave(parent, folder, foundation::dialogs::documentFiles());
    // An empty name means the user cancelled, and nothing is written.
    if (!chosen.isEmpty())
        saveDiagramAs(multi, diagram, chosen);
    return true;
}

}  // namespace mainwindow::ui
