/*
 * Connects the configuration dialog's three actions, program, save and load, to the device
 * programming functions. Each action asks for a fresh environment when it runs and takes its
 * tables, engine, mediator and choosers from there. Saving goes through the file chooser to the
 * file writer. Loading passes the password, the file choice, the reading and a comparison of kinds
 * before anything is sent, and a failure at one of these steps ends it with no result. Programming
 * the working image and programming a loaded one share the same tools and message boxes.
 */
#include "devconfig/ui/programming_openers.h"

#include "devconfig/config_files.h"
#include "devconfig/device_programming.h"
#include "devconfig/service_password.h"
#include "foundation/dialogs/file_dialogs.h"
#include "foundation/dialogs/input_box.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "logger/connect/ui/transfer_window.h"
#include "logger/images/can_display.h"
#include "logger/images/can_display_mediator.h"
#include "logger/images/image_factory.h"
#include "logger/services.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/unit_table.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/network_services.h"
#include "logger/tables/systemtabelle.h"

#include <QApplication>
#include <QFileInfo>

namespace devconfig::ui {

namespace {

namespace dlg = foundation::dialogs;
using logger::images::TIxon200;

// Translates the programming code's box kind into the message box type. The return after the
// switch catches a value outside the enumeration and shows it as a warning.
std::uint8_t boxType(BoxKind kind) {
    switch (kind) {
        case BoxKind::Warning:
            return dlg::mt::Warning;
        case BoxKind::Error:
            return dlg::mt::Error;
        case BoxKind::Information:
            return dlg::mt::Information;
    }
    return dlg::mt::Warning;
}

// Supplies the two kinds of box that programming needs. The first asks, and only Yes counts as
// agreement, so any other result of the box means no. The second merely informs and passes the
// help number on.
ProgrammingPrompts programPrompts() {
    return ProgrammingPrompts{[](const QString& text, BoxKind kind) {
                                  return dlg::ShowMessageBox(text, boxType(kind), dlg::mb::Yes | dlg::mb::No,
                                                             true, 0) == dlg::mr::Yes;
                              },
                              [](const QString& text, BoxKind kind, int help) {
                                  dlg::ShowMessageBox(text, boxType(kind), dlg::mb::OK, true, help);
                              }};
}

ProgrammingTools toolsOf(const ProgrammingEnvironment& env) {
    return ProgrammingTools{env.engine, env.transferWindow, env.mediator, programPrompts()};
}

bool programWorking(const ProgrammingEnvironment& env, const TIxon200& working, std::int32_t canId,
                    std::int32_t connectionHandle, logger::tables::tIxonArray& network) {
    return SendAndSaveConfig(
        working, canId, ProgrammingTarget{env.tables, network, env.setup, connectionHandle}, toolsOf(env));
}

void saveWorking(const ProgrammingEnvironment& env, const TIxon200& working) {
    const QString path = env.chooseFile(true, configurationFolder());
    if (path.isEmpty())
        return;
    // Remembered before the write, so the next dialog starts in this folder even if writing fails.
    rememberConfigurationFolder(path);
    const QString error = writeConfigurationFile(working, path);
    if (!error.isEmpty())
        dlg::ShowMessageBox(error, dlg::mt::Error, dlg::mb::OK, true, 0);
}

// Returns no value when the load ends before programming starts: cancelled, wrong password,
// missing or unreadable file, different device kind, or a No to the adaptation. Otherwise the
// result is whatever SendAndSaveConfigFromLoaded returns. A wrong password ends as quietly as a
// cancel, while an unreadable file and a wrong kind each show a box.
std::optional<std::int32_t> loadAndProgram(const ProgrammingEnvironment& env, const LoadRequest& request) {
    const std::optional<QString> typed = env.askServicePassword();
    if (!typed || !isServicePassword(*typed))
        return std::nullopt;
    const QString path = env.chooseFile(false, configurationFolder());
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    rememberConfigurationFolder(path);
    const ConfigurationFileImage file = readConfigurationFile(path);
    if (!file.image) {
        dlg::ShowMessageBox(file.error, dlg::mt::Warning, dlg::mb::OK, true, kProgrammingHelpContext);
        return std::nullopt;
    }
    // Refers to the image that file holds, so file has to stay alive until the sending below has
    // returned.
    TIxon200& loaded = *file.image;
    // Compared before the display branch and the sending, so both work with a loaded image of the
    // same kind as the working one.
    if (loaded.kind() != request.working.kind()) {
        dlg::ShowMessageBox(foundation::text::GetText(0, QStringLiteral("StResIxonDif")), dlg::mt::Warning,
                            dlg::mb::OK, true, kProgrammingHelpContext);
        return std::nullopt;
    }
    if (loaded.kind() == logger::images::ImageKind::CanDisplay) {
        const auto view = request.network.mediatorView();
        // When the mediator reports true, the user must agree before the image is adapted to the
        // network. Declining gives up the whole load rather than sending the image as it was read.
        if (env.mediator.PruefeLoadedCanDisplay(loaded, view)) {
            if (dlg::ShowMessageBox(foundation::text::GetText(0, QStringLiteral("StResMustConfigureLoaded")),
                                    dlg::mt::Information, dlg::mb::Yes | dlg::mb::No, true,
                                    0) != dlg::mr::Yes)
                return std::nullopt;
            // The cast relies on the kind check above. The adaptation changes the image in memory,
            // which is then sent; nothing here writes it back to the chosen file.
            env.mediator.passeLoadedCandisplayAn(static_cast<logger::images::TCanDisplay&>(loaded), view);
        }
    }
    return SendAndSaveConfigFromLoaded(
        loaded, request.working, request.canId,
        ProgrammingTarget{env.tables, request.network, env.setup, request.connectionHandle},
        LoadedImageTarget{request.tableHandle, env.lines}, toolsOf(env));
}

}  // namespace

std::optional<QString> askServicePassword() {
    // The slash directly precedes the digit 0 in the character table (47 and 48), so one range
    // covers it and all ten digits. The hyphen is 45 and is added by itself, because a range
    // starting there would also let in the full stop, 46.
    dlg::TCharSet allowed = dlg::charRange('/', '9') | dlg::charRange('A', 'Z') | dlg::charRange('a', 'z');
    allowed.set('-');
    QString value;
    bool ok = false;
    dlg::MyInputBox(foundation::text::GetText(0, QStringLiteral("StResServicePassword")),
                    foundation::text::GetText(0, QStringLiteral("StResServicePassword2")), QString(), value,
                    true, ok, allowed, 100);
    // OK with nothing typed gives an empty string, which differs from the missing value of a
    // cancel.
    if (!ok)
        return std::nullopt;
    return value;
}

QString chooseConfigurationFile(bool save, const QString& folder) {
    // Qt's own dialog matches the filter without regard to letter case, so ".ixc" is listed too.
    static const dlg::FileKind kind{{QString::fromLatin1(kConfigurationFilter)},
                                    QString::fromLatin1(kConfigurationSuffix)};
    QWidget* parent = QApplication::activeWindow();
    return save ? dlg::chooseFileToSave(parent, folder, kind) : dlg::chooseFileToOpen(parent, folder, kind);
}

void fillProgrammingOpeners(DeviceConfigOpeners& openers,
                            std::function<ProgrammingEnvironment()> environment) {
    // Each opener keeps its own copy of the environment function and calls it per action. The
    // environment it returns is a temporary that lives until the action has finished.
    openers.program = [environment](TIxon200& working, std::int32_t canId, std::int32_t connectionHandle,
                                    logger::tables::tIxonArray& network) {
        return programWorking(environment(), working, canId, connectionHandle, network);
    };
    openers.saveFile = [environment](const TIxon200& working) { saveWorking(environment(), working); };
    openers.loadFile = [environment](const LoadRequest& request) {
        return loadAndProgram(environment(), request);
    };
}

ProgrammingEnvironment programmingEnvironment() {
    // Static because the environment holds only a reference to it: the object must outlive every
    // environment returned, and all of them share this one.
    static logger::connect::BrannorTransProgrammer transferWindow;
    return ProgrammingEnvironment{logger::tables::SystemTables(),
                                  &logger::setup::MeasurementSetup(),
                                  logger::loggerServices().lineList,
                                  logger::tables::networkEngine(),
                                  transferWindow,
                                  logger::setup::CanDisplayMediator(),
                                  chooseConfigurationFile,
                                  askServicePassword};
}

ProgrammingTools programmingTools() {
    return toolsOf(programmingEnvironment());
}

void installProgrammingOpeners(DeviceConfigOpeners& openers) {
    fillProgrammingOpeners(openers, programmingEnvironment);
}

}  // namespace devconfig::ui
