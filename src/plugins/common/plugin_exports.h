#pragma once
// The parts of the exports that both plug-ins share: the interface version, the menu-name size
// protocol and the result text cut to the host's buffer.

#include "events/plugin_api/notify_api.h"

#include <QString>

namespace plugins::common {

void writeVersion(int32_t* version);
// *size := length of name + 1; with a buffer also the name and its terminating zero.
void writeMenuName(const char* name, int32_t* size, char* buffer);
// The result as Windows-1252 into the host's buffer: at most NOTIFY_RESULT_CAPACITY - 1 characters
// and the terminating zero. Nothing is written when result or *result is null.
void writeResult(const QString& text, char** result);
void writeSuccess(bool value, uint8_t* success);

}  // namespace plugins::common
