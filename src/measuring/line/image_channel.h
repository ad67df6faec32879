#pragma once
// The channel object of a device image (logger::images) as the data lines read it.

#include "logger/images/channel.h"
#include "measuring/services.h"

namespace measuring::line {

class ImageChannelObject final : public ChannelObject {
public:
    // The channel must outlive this view (the set-up's channel record keeps both).
    explicit ImageChannelObject(const logger::images::tIxon200Kanal& channel) : channel_(channel) {}

    float getDarstellungsgroesse_min() const override { return channel_.getDarstellungsgroesse_min(); }
    float getDarstellungsgroesse_max() const override { return channel_.getDarstellungsgroesse_max(); }
    std::uint8_t getLoggingModus() const override { return channel_.getLoggingModus(); }
    std::uint8_t getSpeicherModus() const override { return channel_.getSpeicherModus(); }
    std::uint8_t getSensorart_Benutzer() const override { return channel_.getSensorart_Benutzer(); }
    std::uint16_t GetVorAlarmMin() const override { return channel_.GetVorAlarmMin(); }
    std::uint16_t GetVorAlarmMax() const override { return channel_.GetVorAlarmMax(); }
    int getMIxonTyp() const override { return channel_.getMIxonTyp(); }
    std::uint16_t getEinheit() const override { return channel_.getEinheit(); }
    QByteArray getEinheitLang() const override { return channel_.getEinheitLang(); }

private:
    const logger::images::tIxon200Kanal& channel_;
};

}  // namespace measuring::line
