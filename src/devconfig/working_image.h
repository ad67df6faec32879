#pragma once
// The configuration dialog's working image: a private copy of one device's stored image, with the
// change tracking that decides whether leaving the device has to ask. Nothing reaches the device or
// the system tables from here except the device name; programming stores the image.

#include <QString>

#include <cstdint>
#include <memory>

namespace logger::images {
class TIxon200;
}
namespace logger::tables {
class TSystemtabelle;
}

namespace devconfig {

using logger::images::TIxon200;
using logger::tables::TSystemtabelle;

class WorkingImage {
public:
    explicit WorkingImage(TSystemtabelle& tables);
    ~WorkingImage();

    // `getEEPromData`: a new working image of the stored image's kind holding its bytes (an empty
    // two-channel image when the device has none); both change flags clear.
    void load(std::int32_t canId);
    std::int32_t canId() const { return canId_; }
    TIxon200& image() { return *image_; }
    const TIxon200& image() const { return *image_; }
    int channelCount() const;

    // Predicates of the dialog.
    bool isNormalIxon() const;
    bool isAsPartikelConfigured() const;
    bool NewEEProm() const;
    // The operating mode is fixed for device types 2 and 4 of the system table's entry.
    bool operatingModeEditable() const;

    // Change tracking.
    void setKonfigChanged() { configChanged_ = true; }
    void setNameKonfigchanged() { nameChanged_ = true; }
    bool configChanged() const { return configChanged_; }
    bool nameChanged() const { return nameChanged_; }
    void clearChanges() { configChanged_ = nameChanged_ = false; }
    void setConfigChanged(bool on) { configChanged_ = on; }
    void clearNameChanged() { nameChanged_ = false; }
    // Clears the configuration-changed flag when the image equals the stored one byte for byte.
    void CheckIfChanged();

    // The name field, when it differs from the system table's name of the device, is stored there.
    // Returns whether it was stored.
    bool storeName(const QString& name);

    // Copying the configuration of another device: refused (false) when its kind differs; otherwise
    // its bytes are taken with this device's 11 identity fields kept, and the image counts as changed.
    bool copyConfiguration(const TIxon200& source);

private:
    TSystemtabelle& tables_;
    std::int32_t canId_ = -1;
    std::unique_ptr<TIxon200> image_;
    bool configChanged_ = false;
    bool nameChanged_ = false;
};

}  // namespace devconfig
