/*
 * Builds the identity lines of a device image as finished text, pairing catalogue labels with
 * values taken from the image's getters. The labels are looked up at each call, and the image is
 * only read.
 */
#include "devconfig/device_info.h"

#include "foundation/text/lang.h"
#include "logger/images/ixon200.h"
#include "logger/images/vocabulary.h"

namespace devconfig {

QString productionText(std::uint16_t monthYear) {
    // Padding has to come before the slash: 305 becomes "0305" and then "03/05", while unpadded it
    // would turn into "30/5". Longer numbers are not cut, and 0 gives "00/00".
    QString digits = QString::number(monthYear).rightJustified(4, QLatin1Char('0'));
    digits.insert(2, QLatin1Char('/'));
    return digits;
}

QStringList moreInfoLines(const logger::images::TIxon200& image) {
    using foundation::text::GetText;
    const auto line = [](const QString& label, const QString& value) {
        return label + QLatin1Char(' ') + value;
    };
    const auto number = [](unsigned value) { return QString::number(value); };
    // The order of the entries is the order of the lines, so a new item belongs where it should
    // appear.
    return {
        line(GetText(0, QStringLiteral("StResMoreInfoIxontyp")),
             logger::images::getIxonKennung(image.GetIxonTyp())),
        line(GetText(0, QStringLiteral("StResMoreInfoCanID")), number(image.getkennung())),
        line(GetText(0, QStringLiteral("StResMoreInfoMasterID")), number(image.getIxonMasterKennung())),
        line(GetText(0, QStringLiteral("StResMoreInfoLaufendeNummer")), number(image.getLfdNr())),
        line(GetText(0, QStringLiteral("StResMoreInfoProduktion")), productionText(image.getMonatJahr())),
        line(GetText(0, QStringLiteral("StResMoreInfoProjektnummer")), number(image.getProjektnummer())),
        line(GetText(0, QStringLiteral("StResMoreInfoStueckliste")), number(image.getStueckliste())),
        line(GetText(0, QStringLiteral("StResMoreInfoSchaltplan")), number(image.getSchaltplan())),
        line(GetText(0, QStringLiteral("StResMoreInfoHardwareversion")), number(image.gethw_version())),
        line(GetText(0, QStringLiteral("StResMoreInfoSoftwareversion")), number(image.getsw_version())),
        line(GetText(0, QStringLiteral("StResMoreInfoEVersion")), number(image.getE2Version())),
    };
}

}  // namespace devconfig
