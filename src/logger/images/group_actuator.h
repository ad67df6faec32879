#pragma once
// Image of the group actuator (device type code 7): 79 bytes, sent as one transfer block.

#include "logger/images/ixon200.h"

namespace logger::images {

class TGruppenaktor : public TIxon200 {
public:
    TGruppenaktor();

    QByteArray getGeraetebeschreibung() const override;
    std::uint16_t getTransferBlockLen() const override { return 128; }
    // Unlike the other kinds, the group actuator answers 0 for the shown value kind.
    std::uint8_t getCDAnzeigeModus(int n) const override;
    // Displays and group actuators are never compared field by field.
    bool IntCompareTo(const TIxon200&) override { return false; }
};

}  // namespace logger::images
