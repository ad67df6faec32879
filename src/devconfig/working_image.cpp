/*
 * Holds an editable copy of the image stored under one CAN id, apart from the tables it came from.
 * load fetches and copies the image, copyConfiguration overwrites it from another one, and
 * CheckIfChanged compares it with the stored image to withdraw the change mark. The constructor
 * already creates an image, so the queries do not depend on an earlier load.
 */
#include "devconfig/working_image.h"

#include "logger/images/image_factory.h"
#include "logger/tables/systemtabelle.h"

namespace devconfig {

using logger::images::ImageKind;

WorkingImage::WorkingImage(TSystemtabelle& tables)
    : tables_(tables), image_(logger::images::createImage(ImageKind::Ixon200)) {}

WorkingImage::~WorkingImage() = default;

void WorkingImage::load(std::int32_t canId) {
    canId_ = canId;
    const auto stored = tables_.getEEPromData(canId);
    // A copy is taken so that edits do not touch the stored image. An id without stored data
    // starts from a fresh Ixon200 image.
    image_ = stored ? logger::images::copyImage(*stored) : logger::images::createImage(ImageKind::Ixon200);
    clearChanges();
}

int WorkingImage::channelCount() const {
    return image_->getChannelCount();
}

bool WorkingImage::isNormalIxon() const {
    const int kind = image_->getMIxonTyp();
    return kind != 2 && kind != 3;
}

bool WorkingImage::isAsPartikelConfigured() const {
    return image_->GetIsAsPartikelConfigured();
}

bool WorkingImage::NewEEProm() const {
    return image_->NewEEProm();
}

bool WorkingImage::operatingModeEditable() const {
    const auto entry = tables_.getIxonEntry(canId_);
    // An id without an entry counts as editable; the test also keeps typeCode() from being read on
    // an empty result.
    return !entry || (entry->typeCode() != 2 && entry->typeCode() != 4);
}

// Can only clear the mark, not set it. A value changed from 5 to 7 and back to 5 ends as
// unchanged, while a missing stored image or one of another size leaves the mark set.
void WorkingImage::CheckIfChanged() {
    if (!configChanged_)
        return;
    const auto stored = tables_.getEEPromData(canId_);
    if (!stored || stored->GetStructSize() != image_->GetStructSize())
        return;
    // Image bytes count from 1, so the loop includes GetStructSize().
    for (int i = 1; i <= image_->GetStructSize(); ++i)
        if (stored->getEEpromByte(i) != image_->getEEpromByte(i))
            return;
    configChanged_ = false;
}

// True only when the name differed and was written.
bool WorkingImage::storeName(const QString& name) {
    if (tables_.GetIxonName(canId_, false) == name)
        return false;
    tables_.SetIxonName(canId_, name);
    return true;
}

bool WorkingImage::copyConfiguration(const TIxon200& source) {
    if (source.getMIxonTyp() != image_->getMIxonTyp())
        return false;
    TIxon200& w = *image_;
    // Kept by value before Assign overwrites the image, then put back, so the image takes over the
    // source's settings but keeps its own identity, serial number, hardware data and versions. A
    // field that must survive the copy needs both a line here and one below.
    const auto id = w.getkennung();
    const auto master = w.getIxonMasterKennung();
    const auto type = w.GetIxonTyp();
    const auto serial = w.getLfdNr();
    const auto made = w.getMonatJahr();
    const auto project = w.getProjektnummer();
    const auto parts = w.getStueckliste();
    const auto circuit = w.getSchaltplan();
    const auto hardware = w.gethw_version();
    const auto software = w.getsw_version();
    const auto eeprom = w.getE2Version();
    if (!w.Assign(source))
        return false;
    w.Setkennung(id);
    w.SetIxonMasterKennung(master);
    w.SetIxonTyp(type);
    w.SetLfdNr(serial);
    w.SetMonatJahr(made);
    w.SetProjektnummer(project);
    w.SetStueckliste(parts);
    w.SetSchaltplan(circuit);
    w.Sethw_version(hardware);
    w.Setsw_version(software);
    w.SetE2Version(eeprom);
    // Set even if the source held the same settings; CheckIfChanged can withdraw it.
    configChanged_ = true;
    return true;
}

}  // namespace devconfig
