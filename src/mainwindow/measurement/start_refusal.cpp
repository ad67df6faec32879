/*
 * Words the closing advice for a start that the configuration check refused, and finds the port
 * text that one of its two forms needs.
 */
#include "mainwindow/measurement/start_refusal.h"

#include "foundation/text/lang.h"
#include "logger/connect/connection_errors.h"
#include "logger/connect/serial_settings.h"
#include "logger/tables/ixon_array.h"

namespace mainwindow {

using foundation::text::GetText;

QString refusedStartAdvice(const logger::tables::TSystemtabelle::CheckCounts& counts, const QString& port) {
    // One differing device is enough for the configuration advice: with 2 silent and 1 differing,
    // something did answer.
    if (counts.silent > 0 && counts.differing == 0)
        return GetText(0, QStringLiteral("StResStartNoDeviceAnswered")).arg(port);
    return GetText(0, QStringLiteral("StResStartRefusedConfig"));
}

QString networkPort(const logger::tables::tIxonArray& network) {
    if (network.useTcp())
        return network.host();
    try {
        return logger::connect::readSerialSettings().device;
    } catch (const logger::connect::eSerielConnectError&) {
        return {};
    }
}

}  // namespace mainwindow
