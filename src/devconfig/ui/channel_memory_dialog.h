#pragma once
// `TfrmKanalSpeicherLoeschen`: the modal dialog that clears the memories of chosen logger channels.
// It lists the logging channels of the networks (devconfig/channel_memory.h) in a five-column list
// with multiple selection; "Ausführen" clears the selected ones, "Alle Kanäle" all of them, with the
// progress in the main window's status bar. Since the data are lost, a question naming the channels
// comes first, and a box after the clearing says which memories were cleared and which were not.
// Its position is kept under [IXONDELKANMEM].

#include "devconfig/channel_memory.h"

#include <QDialog>

#include <functional>
#include <vector>

class QPushButton;
class QWidget;

namespace foundation::dialogs {
class TFMODListView;
}

namespace devconfig::ui {

// What the dialog works on; the program's objects unless a test gives its own.
struct ChannelMemoryParts {
    logger::tables::TSystemtabelle* tables = nullptr;
    logger::protocol::TTransfer* engine = nullptr;
    // All lines of the line list, in list order.
    std::function<std::vector<measuring::line::TDLineView>()> lines;
    ClearingSteps steps;
};
// The system tables, the networks' engine, the line list and `DelayTicks`; no status text.
ChannelMemoryParts programChannelMemoryParts();

class TfrmKanalSpeicherLoeschen : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKanalSpeicherLoeschen(ChannelMemoryParts parts, QWidget* parent = nullptr);
    ~TfrmKanalSpeicherLoeschen() override;

    foundation::dialogs::TFMODListView* list() const { return list_; }
    const std::vector<ChannelMemoryEntry>& entries() const { return entries_; }
    QWidget* panel() const { return panel_; }
    QPushButton* runButton() const { return run_; }

    void Button2Click();  // "Ausführen": the selected entries
    void Button3Click();  // "Alle Kanäle"
    void All_LinesClick();

private:
    void clear(bool selectedOnly);

    ChannelMemoryParts parts_;
    std::vector<ChannelMemoryEntry> entries_;
    foundation::dialogs::TFMODListView* list_ = nullptr;
    QWidget* panel_ = nullptr;
    QPushButton* run_ = nullptr;
};

// The main window's command: shows the dialog modally over parent.
void showChannelMemoryClearing(ChannelMemoryParts parts, QWidget* parent);

}  // namespace devconfig::ui
