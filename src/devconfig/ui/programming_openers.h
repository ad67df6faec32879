#pragma once
// The configuration dialog's programming and file openers: programming the working image, saving it
// as a configuration file, and loading a file (behind the service password) and programming it.
// Boxes, the password box and the file dialogs are the program's own; tests give other choosers.

#include "devconfig/services.h"

#include <QString>

#include <functional>
#include <optional>

namespace logger {
class LineList;
}
namespace logger::images {
class TCanDisplayMediator;
}
namespace logger::protocol {
class TTransfer;
}
namespace logger::setup {
class DArudezo;
}
namespace logger::tables {
class DisplayProgrammer;
class TSystemtabelle;
}  // namespace logger::tables

namespace devconfig::ui {

struct ProgrammingEnvironment {
    logger::tables::TSystemtabelle& tables;
    logger::setup::DArudezo* setup;
    logger::LineList* lines;
    logger::protocol::TTransfer& engine;
    logger::tables::DisplayProgrammer& transferWindow;
    const logger::images::TCanDisplayMediator& mediator;
    // The file to save to (save) or to load, in the folder given; empty when cancelled. Default: the
    // file dialogs.
    std::function<QString(bool save, const QString& folder)> chooseFile;
    // The typed service password; none when cancelled. Default: the input box.
    std::function<std::optional<QString>()> askServicePassword;
};

// The openers `program`, `saveFile` and `loadFile` over the environment, taken when they run.
void fillProgrammingOpeners(DeviceConfigOpeners& openers,
                            std::function<ProgrammingEnvironment()> environment);
// The same over the program's tables, set-up, lines, engine and transfer window.
void installProgrammingOpeners(DeviceConfigOpeners& openers);

// The service password box: masked, "-", "/" to "9", "A" to "Z", "a" to "z", at most 100 characters.
std::optional<QString> askServicePassword();
// The file dialog of configuration files.
QString chooseConfigurationFile(bool save, const QString& folder);

}  // namespace devconfig::ui
