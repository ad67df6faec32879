/*
 * Assembles the XML text of one sample as a string and converts it to ISO-8859-1 bytes at the end.
 * Values enter the text through attribute, which passes them to escapedXml; that step is what
 * makes the final conversion lossless. A second function builds the matching file name from
 * device, channel and time.
 */
#include "reports/exports/xml_document.h"

#include <QList>

namespace reports::exports {

namespace {

// Markup characters and characters beyond ISO-8859-1 become references; the control characters
// XML 1.0 forbids are left out. Tab and line breaks are kept as references so a reader sees them.
QString escapedXml(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Working on code points joins surrogate pairs, so a character beyond U+FFFF becomes one
    // reference: U+1F600 gives "&#128512;" rather than two halves, which XML does not allow.
    const auto codePoints = text.toUcs4();
    for (const char32_t c : codePoints) {
        switch (c) {
            case U'&':
                out += QStringLiteral("&amp;");
                continue;
            case U'<':
                out += QStringLiteral("&lt;");
                continue;
            case U'>':
                out += QStringLiteral("&gt;");
                continue;
            case U'"':
                out += QStringLiteral("&quot;");
                continue;
            case U'\t':
            case U'\n':
            case U'\r':
                // Written literally, these would be turned into blanks when a parser normalises
                // the attribute value. A tab becomes "&#9;".
                out += QStringLiteral("&#%1;").arg(static_cast<unsigned>(c));
                continue;
            default:
                break;
        }
        // Must come after the switch, which has already handled tab and line breaks; they are
        // below 0x20 as well and would be lost here. A surrogate still present at this point had
        // no partner.
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            continue;
        }
        // The limit is the last ISO-8859-1 code: "ÿ" (0xFF) is written as it is, "€" (0x20AC)
        // becomes "&#8364;".
        if (c > 0xFF) {
            out += QStringLiteral("&#%1;").arg(static_cast<unsigned>(c));
        } else {
            out += QChar(static_cast<char16_t>(c));
        }
    }
    return out;
}

// Both arguments go into a single arg call, so a "%1" or "%2" inside the value is not taken for a
// placeholder. The leading blank lets calls follow each other directly.
QString attribute(const char* name, const QString& value) {
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), escapedXml(value));
}

}  // namespace

QByteArray xmlDocument(const XmlSample& s, const QString& schemaFolder) {
    const QString nl = QStringLiteral("\r\n");
    QString x;
    x += QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>") + nl;
    x += QStringLiteral("<!--Created with Corvada (https://www.varnel.example) (Varnel Orlentis)-->") + nl;
    x += QStringLiteral("<measurement") + attribute("version", QStringLiteral("1.0")) +
         attribute("xmlns:xsi", QStringLiteral("http://www.w3.org/2001/XMLSchema-instance")) +
         attribute("xsi:noNamespaceSchemaLocation", schemaFolder + QStringLiteral("measurement-1.0.xsd")) +
         QStringLiteral(">") + nl;
    x += QStringLiteral("  <measuring") + attribute("location", s.location) + QStringLiteral(">") + nl;
    x += QStringLiteral("    <channel") + attribute("name", s.channel) + attribute("dimension", s.dimension) +
         QStringLiteral(">") + nl;
    if (s.hasUpper) {
        x += QStringLiteral("      <limit_hh") + attribute("starttime", s.time) +
             attribute("value", s.upper) + QStringLiteral("/>") + nl;
    }
    if (s.hasLower) {
        x += QStringLiteral("      <limit_ll") + attribute("starttime", s.time) +
             attribute("value", s.lower) + QStringLiteral("/>") + nl;
    }
    // Left open on purpose: a sample within its limits closes as an empty element, while a
    // violated one gets a "failed" child and a closing tag.
    const QString sample =
        QStringLiteral("      <sample") + attribute("time", s.time) + attribute("value", s.value);
    if (s.aboveUpper || s.belowLower) {
        x += sample + QStringLiteral(">") + nl;
        x += QStringLiteral("        <failed>") + nl;
        if (s.aboveUpper) {
            x += QStringLiteral("          <limit_hh/>") + nl;
        }
        if (s.belowLower) {
            x += QStringLiteral("          <limit_ll/>") + nl;
        }
        x += QStringLiteral("        </failed>") + nl;
        x += QStringLiteral("      </sample>") + nl;
    } else {
        x += sample + QStringLiteral("/>") + nl;
    }
    x += QStringLiteral("    </channel>") + nl;
    x += QStringLiteral("  </measuring>") + nl;
    x += QStringLiteral("</measurement>") + nl;
    // Every character left is within ISO-8859-1 after escaping.
    return x.toLatin1();
}

// Padding does not shorten: device 12 and channel 4 give "0000012_00004_", but channel -12345 has
// six characters and is written whole, past the width of five.
QString xmlFileName(std::int16_t device, std::int16_t channel, const QString& fileTime) {
    return QString::number(device).rightJustified(7, QLatin1Char('0')) + QLatin1Char('_') +
           QString::number(channel).rightJustified(5, QLatin1Char('0')) + QLatin1Char('_') + fileTime +
           QStringLiteral(".xml");
}

}  // namespace reports::exports
