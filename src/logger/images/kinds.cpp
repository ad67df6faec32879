/*
 * Binds three device kinds to their layout tables: each constructor passes its table to TIxon200,
 * and the overrides change the few answers that differ by kind. TCanDisplay::Assign lets the base
 * copy run first and takes over display state only if that succeeds.
 */
#include "logger/images/can_display.h"
#include "logger/images/group_actuator.h"
#include "logger/images/ixon208.h"

namespace logger::images {

namespace {
constexpr std::uint8_t kParticleCounterSensorKind = 35;
}

TIxon208::TIxon208() : TIxon200(ixon208Layout()) {}

bool TIxon208::GetIsAsPartikelConfigured() const {
    const tIxon200Kanal* first = getKanal(1);
    // A null channel 1 gives false.
    return first && first->getSensorArt() == kParticleCounterSensorKind;
}

TCanDisplay::TCanDisplay() : TIxon200(canDisplayLayout()) {}

QByteArray TCanDisplay::getGeraetebeschreibung() const {
    return descriptionZerosAsBlanks();
}

bool TCanDisplay::Assign(const TIxon200& source) {
    if (!TIxon200::Assign(source))
        return false;
    // The cast is null for a source of another kind, and changed_ is then left alone here.
    if (const auto* display = dynamic_cast<const TCanDisplay*>(&source))
        changed_ = display->changed_;
    return true;
}

TGruppenaktor::TGruppenaktor() : TIxon200(groupActuatorLayout()) {}

QByteArray TGruppenaktor::getGeraetebeschreibung() const {
    return descriptionZerosAsBlanks();
}

std::uint8_t TGruppenaktor::getCDAnzeigeModus(int /*n*/) const {
    return 0;
}

}  // namespace logger::images
