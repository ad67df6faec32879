#include "mainwindow/measurement/extended_export.h"

#include "foundation/settings/accessors.h"
#include "reports/exports/export_settings.h"

namespace mainwindow {

bool ExtendedExport::chosen() {
    return reports::exports::readExtendedExport();
}

bool ExtendedExport::IsOnlineExtended() {
    return foundation::settings::GetOnlineAscii() && chosen();
}

void ExtendedExport::PrepareOnlineExtended() {
    collection_.reset();
    if (!IsOnlineExtended() || !factory_)
        return;
    collection_ = factory_();
    if (collection_)
        collection_->prepareOnline();
}

void ExtendedExport::OnlineExtendedExport(const QString& partFile) {
    if (collection_)
        collection_->exportOnline(partFile);
}

void ExtendedExport::StoppOnlineExtended() {
    collection_.reset();
    // The collection may have changed the saving while it ran.
    foundation::settings::INIgetSave();
}

void ExtendedExport::PrepareOfflineExtended() {
    collection_.reset();
    if (!chosen() || !factory_)
        return;
    collection_ = factory_();
    if (collection_)
        collection_->prepareOffline();
}

bool ExtendedExport::OfflineExtendedExport() {
    if (!collection_)
        return false;
    collection_->exportOffline();
    return true;
}

void ExtendedExport::FreeExtended() {
    collection_.reset();
}

ExtendedExport& extendedExport() {
    static ExtendedExport instance;
    return instance;
}

}  // namespace mainwindow
