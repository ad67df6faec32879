#pragma once
// The visualisation project in the program: made on the main window's picture-screen panel (the
// project tree above the caption `Panel3` and the scroll box `PictureScreenBox`), stored as the
// visualisation block of documents, emptied with the document, asked whether it needs saving, and
// told when a display item's window closes. Main thread.

namespace mainwindow {
class TDocuments;
}

namespace diagrams::ui {
class tVisualPrj;
}

namespace mainwindow::ui {

class TfrmMain;

// Part of attachMeasuring / unwireMeasuring.
void attachVisualisation(TfrmMain& window, TDocuments& documents);
void detachVisualisation();

// The program's project while the main window exists (null otherwise).
diagrams::ui::tVisualPrj* visualProject();

}  // namespace mainwindow::ui
