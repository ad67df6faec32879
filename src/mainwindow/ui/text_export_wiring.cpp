#include "mainwindow/ui/text_export_wiring.h"

#include "logger/connect/ui/transfer_window.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/measurement/extended_export.h"
#include "measuring/list/multi_line.h"
#include "reports/exports/export_file_collection.h"
#include "reports/exports/export_lines.h"

namespace mainwindow::ui {

namespace {

namespace ex = reports::exports;

// The main window's collection. Pending events run while it writes, and one of them may free it
// (a measurement that ends, a read-out that closes): every call holds the collection until it returns.
class TextExportCollection final : public ExportCollection {
public:
    TextExportCollection() {
        ex::ExportRunHooks hooks;
        hooks.showTransferWindow = []() -> logger::protocol::TransferDisplay* {
            logger::connect::TfrmBrannorTrans* transfer = logger::connect::getBrannorTrans();
            transfer->show();
            return transfer;
        };
        hooks.closeTransferWindow = [] { logger::connect::DestroyBrannorTrans(); };
        collection_ = std::make_shared<ex::TExpFileCollection>(
            ex::exportLinesOf(measuring::list::MultiLine(), logger::tables::SystemTables()), std::move(hooks));
    }

    void prepareOnline() override { held()->Prepare(true); }
    void exportOnline(const QString& partFile) override { held()->OnlineRun(partFile); }
    void prepareOffline() override { held()->Prepare(false); }
    void exportOffline() override { held()->Run(); }

private:
    std::shared_ptr<ex::TExpFileCollection> held() const { return collection_; }

    std::shared_ptr<ex::TExpFileCollection> collection_;
};

}  // namespace

void plugTextExport() {
    extendedExport().setFactory([] { return std::make_unique<TextExportCollection>(); });
}

void unplugTextExport() {
    extendedExport().FreeExtended();
    extendedExport().setFactory({});
}

}  // namespace mainwindow::ui
