#pragma once
// Names of the codes held in device images: device types, operating modes, communication kinds,
// RS232 baud rates, road-sensor (FBZ) schemes, and the channel codes. Most names are catalogue names:
// the text shown is the catalogue's text for that name, cut to the width of the table's strings.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace logger::images {

// Device type name (no catalogue); unknown codes give the name of code 1, "Ixon 200".
QString getIxonKennung(std::uint8_t typeCode);

QString getIxonModus(std::uint8_t code);       // operating mode, 10 characters
QString getIxonKomkennung(std::uint8_t code);  // communication kind, 15 characters

// RS232 baud rates: positions 1..7 pair a divisor code with a rate.
std::int32_t getIxonRSBaud(std::uint8_t divisor);  // 57600 for an unknown divisor
QString getIxonRSBaudStr(std::uint8_t divisor);
QString EnumIxonRSBaud(std::uint8_t position);            // empty outside 1..7
std::uint8_t getIxonRSBaudTeiler(std::int32_t position);  // 6 (19200) outside 1..7

// Road-sensor coding schemes, positions 1..4 (no catalogue).
bool FBZCodeGueltig(std::uint8_t code, std::uint8_t& position);
QString FBZGetString(std::uint8_t code);
std::uint8_t FBZGetCode(std::int32_t index);  // list index 0..3; 0 otherwise
void FBZFillStrings(QStringList& list);

// Sensor kinds 0..99 (25 characters); the reverse lookup compares upper-cased whole names and gives
// the lowest matching code, 0 when none matches.
QString getSensorTyp(std::uint8_t code);
std::uint8_t getSensorArt(const QString& name);

QString getAnschlussart(std::uint8_t code);        // connection kind, 20 characters
QString getPolaritaet(std::uint8_t code);          // polarity, 10 characters
QString GetRelaisModusNamen(std::uint8_t code);    // relay mode, 20 characters
QString GetAnalogausgangNamen(std::uint8_t code);  // analogue output, 15 characters
QString getLoggingModusNamen(std::uint8_t code);   // logging mode, 10 characters
QString GetSpeicherArtNamen(std::uint8_t code);    // storage kind, 20 characters

// Measuring ranges (no catalogue): empty name for an unknown code, code 0 for an unknown name.
QString getWertebereichnamen(std::uint8_t code);
std::uint8_t getwerteBereichNums(const QString& name);

}  // namespace logger::images
