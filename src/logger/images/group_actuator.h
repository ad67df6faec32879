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
};

}  // namespace logger::images
