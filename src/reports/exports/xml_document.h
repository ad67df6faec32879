#pragma once
// The XML document of a line's latest value and the name of its file. The document is written by
// hand rather than through a DOM: its bytes are ISO-8859-1, as its declaration says, and characters
// beyond that set go out as character references, which Qt's XML writers cannot do.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace reports::exports {

// What the document of one line says.
struct XmlSample {
    QString location;   // the line's device text for XML
    QString channel;    // the line's channel text for XML
    QString dimension;  // the unit
    QString time;       // the last sample's time, ISO 8601 with the local offset
    QString value;      // the last value, formatted
    bool hasUpper = false;
    QString upper;
    bool hasLower = false;
    QString lower;
    bool aboveUpper = false;
    bool belowLower = false;
};

// The whole document; schemaFolder is where the schema "measurement-1.0.xsd" is said to be.
QByteArray xmlDocument(const XmlSample& sample, const QString& schemaFolder);

// "DDDDDDD_CCCCC_yyyy-mm-dd_hh-nn-ss.xml": device and channel left-padded with "0" as text, so a
// negative channel keeps its sign after the zeros ("000-3").
QString xmlFileName(std::int16_t device, std::int16_t channel, const QString& fileTime);

}  // namespace reports::exports
