#pragma once
// Channel records of the logger images: thin views on the 117-byte (two-channel logger) or 80-byte
// (eight-channel logger) record inside the owner's image. A channel keeps its owner and the record's
// offset, never a pointer into the buffer, so a replaced buffer can never leave it dangling.

#include "logger/images/channel_object.h"
#include "logger/images/layout.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <span>

namespace logger::images {

class TIxon200;

// Words of the raw scale that mark a limit that is not set.
inline constexpr std::uint16_t kRawNotSet = 0xFFFD;

class tKanalBaseClass : public ChannelObject {
public:
    void setIxonBaseClass(TIxon200* owner) { owner_ = owner; }
    TIxon200* owner() const { return owner_; }
    // Kind code of the owner: 0 two-channel, 1 eight-channel logger.
    int getMIxonTyp() const override;
    bool GetNewEEprom() const;
    // The owner's pump flag.
    bool pumpIsOn() const override;

protected:
    TIxon200* owner_ = nullptr;
};

class tIxon200Kanal : public tKanalBaseClass {
public:
    tIxon200Kanal() = default;
    tIxon200Kanal(const tIxon200Kanal&) = delete;
    tIxon200Kanal& operator=(const tIxon200Kanal&) = delete;

    // Pre-alarm and alarm groups: answered only in the new layout (see the owner's NewEEProm).
    virtual std::uint8_t GetAlarmGroup() const;
    std::uint16_t GetVorAlarmMax() const override;
    std::uint16_t GetVorAlarmMin() const override;
    virtual std::uint16_t GetCVorAlarmMax() const;
    virtual std::uint16_t GetCVorAlarmMin() const;
    virtual void SetAlarmGroup(std::uint8_t v);
    virtual void SetVorAlarmGroup(std::uint8_t v);
    virtual void SetVorAlarmMax(std::uint16_t v);
    virtual void SetVorAlarmMin(std::uint16_t v);
    virtual std::uint8_t GetVorAlarmGroup() const;

    virtual std::uint8_t getAlarmAusgang() const;
    virtual std::uint8_t getAlarmKanal() const;
    virtual std::uint8_t getAnzeigeModus() const;
    virtual void setAlarmAusgang(std::uint8_t v);
    virtual void setAlarmkanal(std::uint8_t v);
    virtual void setAnzeigeModus(std::uint8_t v);

    // Binds the channel to the record at this offset of the owner's image.
    virtual void SetKanalKonf(std::size_t recordOffset);
    // The bound record inside the owner's image; empty when unbound or the owner has no buffer.
    virtual std::span<std::uint8_t> getKanalKonf() const;

    virtual std::uint16_t getAbtastRate() const;
    virtual std::uint8_t getAlarm_SpeicherIntervalle() const;
    virtual std::uint16_t getAlarmHysterese() const;
    virtual std::uint16_t getAlarmMax() const;
    virtual std::uint16_t getAlarmMin() const;
    virtual std::uint8_t getAlarmzeitpunkt() const;
    virtual std::uint8_t getAnschluss() const;
    virtual std::uint16_t getAnsprechzeit() const;
    virtual std::uint8_t getBereichAusgang() const;
    virtual float getBereichMax() const;
    virtual float getBereichMin() const;
    virtual std::uint16_t getC12() const;
    virtual std::uint16_t getC76() const;
    virtual float getDarstellungsbereichMax() const;
    virtual float getDarstellungsbereichMin() const;
    float getDarstellungsgroesse_max() const override;
    float getDarstellungsgroesse_min() const override;
    // The two unit characters as one word, in memory order; two blanks on the eight-channel logger.
    std::uint16_t getEinheit() const override;
    // The six unit characters of the eight-channel logger; six blanks on the two-channel logger.
    QByteArray getEinheitLang() const override;
    virtual std::uint8_t getExtern_VGL() const;
    virtual float getFuehlerbruchstrom() const;
    virtual std::uint8_t getKommastelle() const;
    std::uint8_t getLoggingModus() const override;
    virtual float GetOffset() const;
    virtual std::uint8_t getRelModus() const;
    std::uint8_t getSensorArt() const override;
    std::uint8_t getSensorart_Benutzer() const override;
    virtual std::uint8_t getSpeicherart() const;
    std::uint8_t getSpeicherModus() const override;
    virtual std::uint32_t getSpeicherRate() const;
    virtual std::uint8_t getStartJahr() const;
    virtual std::uint8_t getStartMinute() const;
    virtual std::uint8_t getStartMonat() const;
    virtual std::uint8_t getStartsekunde() const;
    virtual std::uint8_t getStartStunde() const;
    virtual std::uint8_t getStartTag() const;
    virtual std::uint8_t getUniPolar() const;
    virtual std::uint8_t getWertebereich() const;

    virtual void setAbtastRate(std::uint16_t v);
    virtual void setAlarm_SpeicherIntervalle(std::uint8_t v);
    virtual void setAlarmHysterese(std::uint16_t v);
    virtual void setAlarmMax(std::uint16_t v);
    virtual void setAlarmMin(std::uint16_t v);
    virtual void setAlarmzeitpunkt(std::uint8_t v);
    virtual void setAnschluss(std::uint8_t v);
    virtual void setAnsprechzeit(std::uint16_t v);
    virtual void setBereichAusgang(std::uint8_t v);
    virtual void setBereichMax(float v);
    virtual void setBereichMin(float v);
    virtual void setC12(std::uint16_t v);
    virtual void setC76(std::uint16_t v);
    virtual void setDarstellungsbereichMax(float v);
    virtual void setDarstellungsbereichMin(float v);
    virtual void setDarstellungsgroesse_max(float v);
    virtual void setDarstellungsgroesse_min(float v);
    virtual void setEinheit(std::uint16_t v);
    virtual void setEinheitLang(QByteArrayView v);
    virtual void setExtern_VGL(std::uint8_t v);
    virtual void setFuehlerbruchstrom(float v);
    virtual void setKommastelle(std::uint8_t v);
    virtual void setLoggingModus(std::uint8_t v);
    virtual void setOffset(float v);
    virtual void setRelModus(std::uint8_t v);
    virtual void setSensorArt(std::uint8_t v);
    virtual void setSensorart_Benutzer(std::uint8_t v);
    virtual void setSpeicherart(std::uint8_t v);
    virtual void setSpeicherModus(std::uint8_t v);
    virtual void setSpeicherRate(std::uint32_t v);
    virtual void setStartJahr(std::uint8_t v);
    virtual void setStartMinute(std::uint8_t v);
    virtual void setStartMonat(std::uint8_t v);
    virtual void setStartsekunde(std::uint8_t v);
    virtual void setStartStunde(std::uint8_t v);
    virtual void setStartTag(std::uint8_t v);
    virtual void setUniPolar(std::uint8_t v);
    virtual void setWertebereich(std::uint8_t v);

    virtual bool IstVorAlarmAktiv() const;
    virtual bool IstAlarmAktiv() const;

    virtual const ChannelLayout& layout() const { return ixon200ChannelLayout(); }

protected:
    template <typename T>
    T get(ChannelField field, T neutral) const;
    template <typename T>
    void set(ChannelField field, T value);

    std::optional<std::size_t> record_;
};

class tIxon208Kanal : public tIxon200Kanal {
public:
    const ChannelLayout& layout() const override { return ixon208ChannelLayout(); }
};

}  // namespace logger::images
