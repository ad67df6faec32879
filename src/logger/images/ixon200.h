#pragma once
// Device images: the byte-exact copy of a device's EEPROM, read and written through one accessor per
// field. TIxon200 (two-channel logger) declares the accessors of every kind; the other kinds derive
// from it and answer neutral values for the fields their EEPROM does not have. Every field is found in
// the kind's layout table (layout.h), so bytes that no accessor interprets travel unchanged.

#include "logger/images/channel.h"
#include "logger/images/layout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace logger::images {

class tIxonBaseClass {
public:
    tIxonBaseClass();
    virtual ~tIxonBaseClass() = default;
    tIxonBaseClass(const tIxonBaseClass&) = delete;
    tIxonBaseClass& operator=(const tIxonBaseClass&) = delete;

    virtual int getMIxonTyp() const = 0;
    virtual std::uint16_t getkennung() const = 0;
    virtual void Setkennung(std::uint16_t id) = 0;
    virtual void SetIxonTyp(std::uint8_t typeCode) = 0;
    virtual std::uint8_t GetIxonTyp() const = 0;
    virtual bool NewEEProm() const = 0;

    // Run-time handle drawn from the program-wide device handle counter.
    std::int32_t deviceHandle() const { return handle_; }
    // The pump flag is switched on the cycle thread while images are read elsewhere.
    void SetPumpeIstAn(bool on) const { pumpOn_ = on; }
    bool GetPumpeIstAn() const { return pumpOn_; }

protected:
    std::int32_t handle_;
    mutable std::atomic<bool> pumpOn_{true};
};

class TIxon200 : public tIxonBaseClass {
public:
    TIxon200();
    ~TIxon200() override;

    // Identity and layout.
    int getMIxonTyp() const override;
    std::uint16_t getkennung() const override;
    void Setkennung(std::uint16_t id) override;
    void SetIxonTyp(std::uint8_t typeCode) override;
    std::uint8_t GetIxonTyp() const override;
    bool NewEEProm() const override;
    ImageKind kind() const { return layout_.kind; }
    const ImageLayout& layout() const { return layout_; }

    // Newer CAN display slot fields (slot n = 1..4).
    virtual std::uint8_t GetCDAlarmauswertung(int n) const;
    virtual std::uint8_t GetCDAlarmDarstellung(int n) const;
    virtual std::uint8_t GetCDAlarmGruppe(int n) const;
    virtual std::uint8_t GetCDVorAlarmGruppe(int n) const;
    virtual std::uint16_t GetCDVorAlarmMax(int n) const;
    virtual std::uint16_t GetCDVorAlarmMin(int n) const;
    virtual void SetCDAlarmauswertung(int n, std::uint8_t v);
    virtual void SetCDAlarmDarstellung(int n, std::uint8_t v);
    virtual void SetCDAlarmGruppe(int n, std::uint8_t v);
    virtual void SetCDVorAlarmGruppe(int n, std::uint8_t v);
    virtual void SetCDVorAlarmMax(int n, std::uint16_t v);
    virtual void SetCDVorAlarmMin(int n, std::uint16_t v);

    // Raw image.
    virtual std::uint8_t getEEpromByte(int n) const;  // n counted from 1; 0 outside the image
    virtual std::uint16_t GetStructSize() const;
    virtual void GetEEPromMem();   // allocates a zero-filled buffer when there is none
    virtual void FreeEEPromMem();  // leaves the image without a buffer
    virtual std::uint8_t GetIRSCode() const;
    virtual void SetIRSCode(std::uint8_t v);
    virtual int getChannelCount() const;

    // Logger and common fields. Texts are exactly the field's width of Windows-1252 bytes; setters cut
    // longer texts and pad shorter ones with blanks.
    virtual void SetadFilter(std::uint16_t v);
    virtual void SetBaudCan(std::uint8_t v);
    virtual void SetBaudRS(std::uint8_t v);
    virtual void SetE2Version(std::uint8_t v);
    virtual void Setendstring(QByteArrayView v);
    virtual void SetGeraetebeschreibung(QByteArrayView v);
    virtual void Sethw_version(std::uint8_t v);
    virtual void SetInitString(QByteArrayView v);
    virtual void Setintervalltime(std::uint8_t v);
    virtual void SetKanalBeschreibung(int n, QByteArrayView v);
    virtual void SetKommunikation(std::uint8_t v);
    virtual void SetLfdNr(std::uint16_t v);
    virtual void Setmodus(std::uint8_t v);
    virtual void SetMonatJahr(std::uint16_t v);
    virtual void SetIxonMasterKennung(std::uint8_t v);
    virtual void SetPin(std::uint16_t v);
    virtual void SetProjektnummer(std::uint16_t v);
    virtual void SetSchaltplan(std::uint8_t v);
    virtual void SetStueckliste(std::uint8_t v);
    virtual void Setsw_version(std::uint8_t v);
    virtual void SetTelefon_1(QByteArrayView v);
    virtual void SetTelefon_2(QByteArrayView v);
    virtual void SetTransferBlockLen(std::uint16_t v);

    virtual std::uint16_t getadFilter() const;
    virtual std::uint8_t getBaudCan() const;
    virtual std::uint8_t getBaudRS() const;
    virtual std::uint8_t getE2Version() const;
    virtual QByteArray getendstring() const;
    // 40 bytes; a logger answers 40 blanks when the first byte is 0.
    virtual QByteArray getGeraetebeschreibung() const;
    virtual std::uint8_t gethw_version() const;
    virtual QByteArray getInitString() const;
    virtual std::uint8_t getintervalltime() const;
    // Channel n for 1 <= n <= getChannelCount(), otherwise none.
    virtual tIxon200Kanal* getKanal(int n) const;
    // n = 0 the device, 1.. the channels; 40 blanks outside the image's descriptions.
    virtual QByteArray getKanalBeschreibung(int n) const;
    virtual std::uint8_t getKommunikation() const;
    virtual std::uint16_t getLfdNr() const;
    virtual std::uint8_t getmodus() const;
    virtual std::uint16_t getMonatJahr() const;
    virtual std::uint8_t getIxonMasterKennung() const;
    virtual std::uint16_t getPin() const;
    virtual std::uint16_t getProjektnummer() const;
    virtual std::uint8_t getSchaltplan() const;
    virtual std::uint8_t getStueckliste() const;
    virtual std::uint8_t getsw_version() const;
    virtual QByteArray getTelefon_1() const;
    virtual QByteArray getTelefon_2() const;
    virtual std::uint16_t getTransferBlockLen() const;

    // The buffer itself (not a copy); empty when the image has none.
    std::span<std::uint8_t> getEEPromData() { return bytes_; }
    std::span<const std::uint8_t> getEEPromData() const { return bytes_; }
    // Adopts a buffer of exactly GetStructSize() bytes; any other size is refused (false, image
    // unchanged). The channels follow the new buffer at once.
    virtual bool SetEEPromData(std::vector<std::uint8_t> buffer);

    // Eight-channel logger extras.
    virtual std::uint8_t getAktorKanal() const;
    virtual std::uint16_t GetAnzeigeDauerMS() const;
    virtual std::uint8_t getZentralAktor() const;
    virtual void SetAktorKanal(std::uint8_t v);
    virtual void SetAnzeigeDauerMS(std::uint16_t v);
    virtual void SetZentralAktor(std::uint8_t v);
    virtual bool GetIsAsPartikelConfigured() const;

    // CAN display device part.
    virtual std::uint16_t GetAlarmfrequenz(int n) const;  // n = 1..5
    virtual void SetAktKanaele(std::uint8_t v);
    virtual void SetAlarmfrequenz(int n, std::uint16_t v);
    virtual void SetAlarmpause(std::uint8_t v);
    virtual void SetAlarmton(std::uint8_t v);
    virtual void SetHelligkeit(std::uint8_t v);
    virtual void SetMesswertLuecken(std::uint8_t v);
    virtual std::uint8_t GetAktKanaele() const;
    virtual std::uint8_t GetAlarmpause() const;
    virtual std::uint8_t GetAlarmton() const;
    virtual std::uint8_t GetAnzeigeMax() const;
    virtual std::uint8_t GetAnzeigeMin() const;
    virtual void SetAnzeigeMax(std::uint8_t v);
    virtual void SetAnzeigeMin(std::uint8_t v);
    virtual std::uint8_t GetHelligkeit() const;
    virtual std::uint8_t GetMesswertLuecken() const;
    virtual std::uint8_t GetAkustikAlarm() const;
    virtual void SetAkustikAlarm(std::uint8_t v);

    // CAN display slots, slot number n = 1..4 first; other numbers answer neutral values and write
    // nothing.
    virtual std::uint16_t getCDAlarmHysteres(int n) const;
    virtual std::uint16_t getCDAlarmMax(int n) const;
    virtual std::uint16_t getCDAlarmMin(int n) const;
    virtual std::uint8_t getCDAlarmmodus(int n) const;
    virtual std::uint8_t getCDAnzeigeModus(int n) const;
    virtual QByteArray getCDBeschriftung(int n) const;  // 20 bytes
    virtual std::uint16_t GetCDCanKennung(int n) const;
    virtual float getCDDST_Max(int n) const;
    virtual float getCDdst_Min(int n) const;
    virtual QByteArray getCDEinheit(int n) const;  // 3 bytes
    virtual std::uint8_t GetCDKanal(int n) const;
    virtual std::uint8_t getCDKommastelle(int n) const;
    virtual std::uint8_t getCDMesswertPointer(int n) const;
    virtual std::uint8_t GetCDIxonTyp(int n) const;
    virtual std::uint32_t getCDSpeicherrate(int n) const;
    virtual void setCDAlarmHysteres(int n, std::uint16_t v);
    virtual void setCDAlarmMax(int n, std::uint16_t v);
    virtual void setCDAlarmMin(int n, std::uint16_t v);
    virtual void setCDAlarmmodus(int n, std::uint8_t v);
    virtual void setCDAnzeigeModus(int n, std::uint8_t v);
    virtual void setCDBeschriftung(int n, QByteArrayView v);
    virtual void SetCDCanKennung(int n, std::uint16_t v);
    virtual void setCDDST_Max(int n, float v);
    virtual void setCDdst_Min(int n, float v);
    virtual void setCDEinheit(int n, QByteArrayView v);
    virtual void SetCDKanal(int n, std::uint8_t v);
    virtual void setCDKommastelle(int n, std::uint8_t v);
    virtual void setCDMesswertPointer(int n, std::uint8_t v);
    virtual void SetCDIxonTyp(int n, std::uint8_t v);
    virtual void setCDSpeicherrate(int n, std::uint32_t v);
    virtual void setCDAlarm_Speicherintervalle(int n, std::uint8_t v);
    virtual void setCDSpeichermodus(int n, std::uint8_t v);
    virtual std::uint8_t getCDAlarm_Speicherintervalle(int n) const;
    virtual std::uint8_t getCDSpeichermodus(int n) const;

    // Group actuator fields; alarm groups of the eight-channel logger's alarm outputs (n = 1..4).
    virtual std::uint8_t GetucHeartBeatMon() const;
    virtual std::uint8_t GetucAlarmgruppe() const;
    virtual std::uint8_t GetucAlarmVerhalten() const;
    virtual std::int32_t GetZAQuiet() const;
    virtual std::int32_t GetZATimeOut() const;
    virtual void SetucHeartBeatMon(std::uint8_t v);
    virtual void SetucAlarmgruppe(std::uint8_t v);
    virtual void SetucAlarmVerhalten(std::uint8_t v);
    virtual void SetZAQuiet(std::int32_t v);
    virtual void SetZATimeOut(std::int32_t v);
    virtual std::uint8_t GetAlarmGruppenAusgang(int n) const;
    virtual void SetAlarmGruppenAusgang(int n, std::uint8_t v);

    // Files and streams. SaveToFile writes the whole image at the stream's position, no header.
    // LoadFromFile reads the image's size; a shorter stream is a format error: false, image unchanged.
    virtual bool SaveToFile(QIODevice& stream) const;
    virtual bool LoadFromFile(QIODevice& stream);
    // Writes "<id>_<type name>[_<description>].ixc" into the device-configuration folder. On failure
    // canId is -1, fileName empty and the result false.
    virtual bool BatchSave(std::int32_t& canId, QString& fileName) const;

    // Makes this image a byte copy of source. Only an image of the same kind can be assigned: another
    // kind is refused (false, image unchanged); replace the image instead (storeImage, image_factory.h).
    // The device handle and the pump-on flag stay this image's own.
    virtual bool Assign(const TIxon200& source);

    // --- change log, comparison and audit trail (change_log.cpp, comparison.cpp, audit_trail.cpp) ---
    // Writes one configuration-change event for this device: "<prefix> Feld: <field> <change>".
    void LogChanges(const QString& prefix, const QString& field, const QString& change) const;
    // Called on the stored (expected) image with the image read from the device: takes the
    // descriptive fields over from received, then answers whether every identifying and measuring
    // field agrees. The CAN display and the group actuator answer false.
    virtual bool IntCompareTo(const TIxon200& received);
    // Appends one difference text per differing field to list (nothing without a list).
    void CompareToStrings(const TIxon200& received, QStringList* list) const;
    // Writes a byte-wise and a field-wise comparison to the log device.
    void CompareTo(const TIxon200& received) const;
    // Called on the old image after programming: one configuration-change event per changed field,
    // all inside the event store's mass-insert bracket.
    void AuditTrailChanges(const TIxon200& newImage) const;

protected:
    explicit TIxon200(const ImageLayout& layout);

    // Field helpers over the kind's layout table.
    template <typename T>
    T field(Field f, T neutral = T{}) const;
    template <typename T>
    void setField(Field f, T value);
    QByteArray text(Field f) const;
    void setText(Field f, QByteArrayView value);
    template <typename T>
    T slotField(int n, SlotField f, T neutral) const;
    template <typename T>
    void setSlotField(int n, SlotField f, T value);
    QByteArray slotText(int n, SlotField f) const;
    void setSlotText(int n, SlotField f, QByteArrayView value);

    // Description texts of the CAN display and the group actuator: zero bytes read as blanks.
    QByteArray descriptionZerosAsBlanks() const;

private:
    void createChannels();

    const ImageLayout& layout_;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::unique_ptr<tIxon200Kanal>> channels_;
};

}  // namespace logger::images
