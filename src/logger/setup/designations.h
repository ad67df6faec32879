#pragma once
// The short texts by which channels and derived lines are named in lists, exports and the web server:
// "M05" for channel 5, "IX7 M05" with the network address, "S03" for sum line 3 (address -5).

#include <QString>

#include <cstdint>

namespace logger::setup {

QString ReturnChannelString(std::int32_t networkAddress, std::int32_t channel);
QString ReturnDeviceChannelString(std::int32_t networkAddress, std::int32_t channel);

}  // namespace logger::setup
