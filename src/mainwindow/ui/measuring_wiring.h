#pragma once
// Plugs the measurement documents (TDocuments) and the online measurement (TMeasurement) into the main
// window: their menu commands, the document services the window's logic asks for, the status panels,
// the file history in the "Datei" menu and the messages of the measurement on the window's target.
//
// The documents exist before the main window (it opens the document of the command line while it is
// created); the measurement joins when the window exists. Main thread.

#include "mainwindow/documents/documents.h"

#include <memory>

namespace mainwindow {
class EventFileKeeper;
class OnlineTextExport;
class TMeasurement;
}  // namespace mainwindow

namespace mainwindow::ui {

class TfrmMain;

// host: the dialogs and questions of the document commands; none: the window's file dialogs and boxes.
void wireDocuments(std::unique_ptr<DocumentHost> host = {});
// After the window was created; before it is destroyed, unwire.
void attachMeasuring(TfrmMain& window);
void unwireMeasuring();

// While wired.
TDocuments* programDocuments();
TMeasurement* programMeasurement();
OnlineTextExport* programOnlineExport();
// Keeps the document's event file current between saves of the document.
EventFileKeeper* programEventFileKeeper();

}  // namespace mainwindow::ui
