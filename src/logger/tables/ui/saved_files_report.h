#pragma once
// The list report of the saved device configuration files ("frReport2" of the system-table editor):
// the backup folder, one row per device with its CAN identifier and file name, and a closing block
// for place, date and signatures. Its fixed texts come from the catalogue in the current language.
//
// Main thread only.

#include "reports/print/form/form_prepare.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QWidget;

namespace logger::tables {
class SavedFilesList;
}

namespace logger::tables::ui {

// The layout, without data.
std::unique_ptr<reports::print::form::FormReport> makeSavedFilesLayout();
// The layout laid out over the list, its texts translated.
reports::print::form::PreparedReport prepareSavedFilesReport(SavedFilesList& list);
// Previews the list of what `TSystemtabelle::BatchSave` saved (file path and CAN identifier per
// device) and returns when the preview is closed; nothing is shown for an empty list.
void previewSavedFiles(const std::vector<std::pair<QString, std::int32_t>>& saved, QWidget* parent);

}  // namespace logger::tables::ui
