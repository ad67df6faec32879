#pragma once
// Image of the CAN display (device type code 30): 499 bytes, a device part and four display slots,
// each a copy of one logger channel's display settings. The changed flag lives only in the object.

#include "logger/images/ixon200.h"

namespace logger::images {

class TCanDisplay : public TIxon200 {
public:
    TCanDisplay();

    QByteArray getGeraetebeschreibung() const override;
    std::uint16_t getTransferBlockLen() const override { return 128; }
    bool Assign(const TIxon200& source) override;
    // Displays and group actuators are never compared field by field.
    bool IntCompareTo(const TIxon200&) override { return false; }

    void SetisChanged(bool changed) { changed_ = changed; }
    bool GetisChanged() const { return changed_; }

private:
    bool changed_ = false;
};

}  // namespace logger::images
