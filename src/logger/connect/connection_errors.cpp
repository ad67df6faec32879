/*
 * Turns a connection text's id and name into the text catalogue's wording.
 */
#include "logger/connect/connection_errors.h"

#include "foundation/text/lang.h"

namespace logger::connect {

QString connectText(ConnectText text) {
    return foundation::text::GetText(text.id, QString::fromLatin1(text.name));
}

}  // namespace logger::connect
