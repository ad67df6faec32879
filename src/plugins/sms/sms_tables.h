#pragma once
// The fixed tables of the SMS job: the two translation tables of the default providers (table A
// for the TAP centres, table B for the UCP centre; 256 entries, the code to send for every
// Windows-1252 code, 0 = left out) and the texts of the ISDN cause values.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace plugins::sms {

QByteArray translationTableA();
QByteArray translationTableB();

// The text of a CAPI info or reason value: 0x3400 gives the empty text, a value without a text
// "Unknown Cause".
QString getISDNCauseMSG(std::uint16_t cause);
// How many causes have a text.
int causeTextCount();

}  // namespace plugins::sms
