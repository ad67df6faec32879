#include "mainwindow/ui/program_wiring.h"

#include "foundation/backup_client/backup_class.h"
#include "foundation/backup_client/ui/backup_error_box.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "logger/connect/ui/modem_wiring.h"
#include "logger/connect/ui/phone_book_form.h"
#include "mainwindow/main_services.h"
#include "reports/print/ui/defprn_form.h"
#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/printer_setup.h"

namespace mainwindow::ui {

namespace {

namespace backup = foundation::backup_client;
namespace print = reports::print;

void wirePrinting(MainServices& s) {
    s.print.checkDefaultPrinter = [] { print::CheckDefaultPrinter(); };
    s.print.documentExists = [] { return print::MyVPE() != nullptr; };
    s.print.printing = [] { return print::MyVPE() && print::MyVPE()->VPEngine.IsPrinting(); };
    s.print.closePreviews = [] {
        if (print::tMyVPE* document = print::MyVPE())
            document->HidePreview();
    };
    s.commands[QStringLiteral("Druckereinrichten")] = [](QWidget* window) {
        print::TfrmDefprn dialog(window);
        dialog.exec();
    };
}

void wireBackup(MainServices& s) {
    s.windows.createBackupClient = [] { backup::ui::useErrorBox(backup::BackupClass()); };
    s.windows.backupReached = [] { return backup::BackupClass().CouldShowModul(); };
    s.windows.languageChanged = [](int language) { backup::BackupClass().SetLanguage(language); };
    s.commands[QStringLiteral("Backupmodul1")] = [](QWidget*) {
        backup::TBackupClass& module = backup::BackupClass();
        if (const auto switcher = foundation::text::LangClass().Switcher())
            module.SetLanguage(switcher->CurrentLanguage());
        module.Show();
    };
}

void wireModemLine(MainServices& s, logger::connect::ConnectionServices& connections) {
    logger::connect::installModemLine(connections);
    s.commands[QStringLiteral("ModemEinstellungen1")] = [](QWidget* window) { logger::connect::SetModem(window); };
    s.commands[QStringLiteral("Telefonnummern1")] = [](QWidget* window) {
        logger::connect::TfrmPhoneIniDB dialog(window);
        dialog.exec();
    };
}

}  // namespace

void wireProgramServices(logger::connect::ConnectionServices& connections) {
    MainServices& s = mainServices();
    connections.showError = [](const QString& text) {
        namespace fd = foundation::dialogs;
        fd::ShowMessageBox(text, fd::mt::Error, fd::mb::OK, true, 0);
    };
    connections.automaticRestart = [] { return foundation::g_automaticRestart.load(); };
    wirePrinting(s);
    wireBackup(s);
    wireModemLine(s, connections);
}

void unwireProgramServices() {
    mainServices() = MainServices{};
    backup::FreeBackupClass();
}

}  // namespace mainwindow::ui
