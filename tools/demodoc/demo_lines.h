#pragma once
// What the fixture asks of the demo's lines once they exist (after prepareDemoNetwork), per channel
// entry of a device:
//
//     "centralActuator": true    an alarm of the line is logged and switches the network's central actuator
//     "meanLine": true           a formula line with the mean of the line over the measurement follows
//                                the lines ("MEAN(i<the line's formula name>);")
//     "partnerAlarmWindows": false   the channel's minimum and maximum lines show no alarm window (their
//                                alarms are logged), so a crossed limit shows one window, the mean line's
//
// The line's limits are the alarm limits of the logger's image ("alarm" of the channel entry, see
// demo_network.h): the program takes them from the image whenever it checks the configuration.
// Fixtures without these keys leave the lines as they are.

#include <QJsonObject>
#include <QString>

namespace demodoc {

// False with error set when a line the fixture names does not exist or a formula line cannot be added.
bool dressDemoLines(const QJsonObject& fixture, QString* error);

}  // namespace demodoc
