/*
 * Takes a value list's filter from the dialog to a second running program. The dialog loads the
 * last choice when it is built and stores the current one when it is destroyed, so the choice is
 * kept after OK and after Cancel alike. After OK the range, the lines, the limit flag and the
 * candidate data files go into an exchange file, whose name is passed on the new process's command
 * line. The order matters: the save request precedes the search for files, and the exchange file
 * is complete before the process starts.
 */
#include "mainwindow/valuelist/ui/messwert_filter.h"

#include "foundation/app/global_notify.h"
#include "foundation/dialogs/date_time_picker.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/services.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/ini_document.h"
#include "foundation/settings/program_folder.h"
#include "mainwindow/valuelist/filter_exchange.h"
#include "mainwindow/valuelist/list_settings.h"
#include "mainwindow/valuelist/process_starter.h"
#include "platform/message_target.h"

#include <QDateTime>
#include <QGroupBox>
#include <QRadioButton>

namespace mainwindow::valuelist::ui {

namespace {

double valueFilterNow() {
    return foundation::dialogs::dateTimeValueOf(QDateTime::currentDateTime());
}

}  // namespace

TfrmMesswertFilter::TfrmMesswertFilter(QWidget* parent) : TFrmBasisFilterDLG(parent) {
    setObjectName(QStringLiteral("frmMesswertFilter"));
    setWindowTitle(QStringLiteral("Filtern der Messwerte"));
    // Only a range or one day: showing every value is what the list itself does.
    typeButton(2)->hide();
    groupBox2()->hide();
    groupBox3()->hide();
    SetFilterType(0);
    const ValueFilterSetting stored = readValueFilter(valueFilterNow());
    SetFirstDate(stored.first);
    SetLastDate(stored.last);
    // A stored type other than 1 falls back to 0, so a stored 2 cannot bring back the choice
    // hidden above.
    SetFilterType(static_cast<std::uint8_t>(stored.filterType == 1 ? 1 : 0));
    adjustSize();
}

TfrmMesswertFilter::~TfrmMesswertFilter() {
    // An exception that leaves a destructor ends the program, so a failed write has to be caught
    // here.
    try {
        writeValueFilter({getFirstDate(), getLastDate(), filterType()});
    } catch (const std::exception&) {
        // A settings file that cannot be written keeps the old choice.
    }
}

bool filterValueList(QWidget* parent, const ValueFilterRequest& request) {
    FilterRange range;
    {
        // The dialog lives only in this block: its destructor stores the choice before the save
        // request goes out, and the range is copied out beforehand.
        TfrmMesswertFilter dialog(parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        range = filterRange(dialog.filterType(), dialog.getFirstDate(), dialog.getLastDate());
    }
    // The main window saves a named document that needs it, so the copy finds every sample.
    platform::sendMessage(platform::mainMessageTarget(), foundation::main_messages::kSaveBeforeFilter);

    ValueListExchange exchange;
    exchange.from = range.from;
    exchange.to = range.to;
    exchange.limits = request.onlyLimits;
    exchange.senderChannel = request.senderChannel;
    foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify();
    exchange.files = candidateFiles(range.from, range.to, hub ? hub->currentFile() : QString(),
                                    foundation::settings::welcherPfad(1, false));
    exchange.lineHandles = request.lineHandles;
    const QString file = foundation::settings::programmPfad() + kValueListExchangeFile;
    try {
        // On a write error the function returns before the start, so no process is pointed at a
        // file that was not written.
        writeValueListExchange(file, exchange);
    } catch (const foundation::settings::IniWriteError& error) {
        namespace fd = foundation::dialogs;
        fd::ShowMessageBox(QString::fromUtf8(error.what()), fd::mt::Error, fd::mb::OK, false, 0);
        return false;
    }
    const QString program = request.program.isEmpty() ? foundation::settings::myEXEFile() : request.program;
    return MainListProcessStarter().Run(valueListCommandLine(program, file));
}

}  // namespace mainwindow::valuelist::ui
