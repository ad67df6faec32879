#pragma once
// The list of saved device configuration files that "Speichern" of the system-table editor prints:
// one entry per device image of the table's master network, in the order they were saved, each with
// the file it went to and the device's CAN identifier (-1 and no file when the file was not written).
// The list report walks it as its data set `frDSOps` and asks its variables here.

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace logger::tables {

class SavedFilesList {
public:
    // What `TSystemtabelle::BatchSave` answers: file path and CAN identifier per device.
    explicit SavedFilesList(std::vector<std::pair<QString, std::int32_t>> saved) : saved_(std::move(saved)) {}

    bool empty() const { return saved_.empty(); }
    int count() const { return static_cast<int>(saved_.size()); }

    void First() { index_ = 0; }
    void Next() { ++index_; }
    void Prior() { index_ = index_ > 0 ? index_ - 1 : 0; }
    bool Eof() const { return index_ >= count(); }

    // The report's variables, names upper-cased: "CANID" and "FILENAME" (without its folder) of the
    // current entry, "SICHERUNGSPFAD" the folder of the saved files; nothing for other names.
    std::optional<QString> value(const QString& name) const;

private:
    std::vector<std::pair<QString, std::int32_t>> saved_;
    int index_ = 0;
};

}  // namespace logger::tables
