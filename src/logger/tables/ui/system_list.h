#pragma once
// `TfrmAllSystem`: the list of system tables. It creates, edits and deletes tables, shows every
// change of the table list at once (it listens to the tables' update events), and on closing
// registers the channels of all known devices with the set-up so that data lines exist for them.

#include <QDialog>

#include <cstdint>
#include <functional>

class QListWidget;
class QPushButton;

namespace logger::setup {
class DArudezo;
}

namespace logger::tables {
class TSystemtabelle;
class AlarmClassLines;
}  // namespace logger::tables

namespace logger::tables::ui {

class TfrmAllSystem : public QDialog {
    Q_OBJECT
public:
    // The editor of one table (TfrmSystem), shown modally for a table handle (-1: a new table).
    using EditorOpener = std::function<void(std::int32_t handle)>;
    // The alarm-class dialog, shown modally.
    using AlarmClassOpener = std::function<void()>;

    TfrmAllSystem(TSystemtabelle& tables, setup::DArudezo& set, QWidget* parent = nullptr);
    ~TfrmAllSystem() override;

    void setEditorOpener(EditorOpener opener) { openEditor_ = std::move(opener); }
    void setAlarmClassOpener(AlarmClassOpener opener) { openAlarmClasses_ = std::move(opener); }

    QListWidget* SystabList() const { return list_; }
    QPushButton* button(const char* name) const;

    void SystemUpdated();
    void CallSysEdit(int index);
    void BtnCloseClick();
    void Button1Click();

private:
    void SystabListClick();
    void registerChannels();

    TSystemtabelle& tables_;
    setup::DArudezo& set_;
    std::int32_t windowHandle_;
    QListWidget* list_;
    QPushButton* btnEdit_;
    QPushButton* btnNew_;
    QPushButton* btnDelete_;
    QPushButton* btnClose_;
    QPushButton* btnHelp_;
    QPushButton* button1_;
    EditorOpener openEditor_;
    AlarmClassOpener openAlarmClasses_;
};

}  // namespace logger::tables::ui
