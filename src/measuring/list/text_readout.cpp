/*
 * Forwards the text lines and device addresses of a memory read-out to the line list, copying each
 * line out of the engine's buffer table first.
 */
#include "measuring/list/text_readout.h"

#include "logger/protocol/line_buffers.h"
#include "measuring/list/multi_line.h"

namespace measuring::list {

QByteArray textLineOf(std::int16_t lineBufferIndex, bool tableForm) {
    const std::vector<std::uint8_t> bytes = logger::protocol::LineBuffers().line(lineBufferIndex);
    // The length is passed explicitly, so a zero byte inside the entry does not end the text
    // early.
    QByteArray text(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    if (tableForm) {
        // An entry of three bytes gives a text of four.
        text += '\0';
    }
    return text;
}

void TextReadoutListener::SetLoadingModulData(std::int16_t first, std::int16_t last, bool module) {
    lines_.SetLoadingModulData(first, last, module);
}

void TextReadoutListener::spLesenLine(logger::protocol::TTransfer&, std::int16_t index) {
    readLine(index);
}

void TextReadoutListener::readLine(std::int16_t index) {
    // The entry of an instrument's address holds its lines; the address is the device number.
    QByteArray buffer = textLineOf(index, lines_.ModulMode());
    lines_.spLesenLine(index, buffer);
}

void TextReadoutListener::NewAdress(logger::protocol::TTransfer&, std::int16_t address, int) {
    lines_.NewAdress(address);
}

}  // namespace measuring::list
