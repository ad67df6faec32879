#pragma once
// The set-up and the system tables (`TSystemtabelle`, tables/systemtabelle.h) call each other: the
// set-up writes and reads the tables' block inside its configuration block, and the tables bind the
// channels of their devices through the set-up. Both sides are declared here, below the tables, so
// that the set-up never includes them; the system tables implement `SetupTables`.

#include "logger/block_io.h"

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <memory>

namespace logger::images {
class tIxon200Kanal;
}

namespace logger::setup {

// What the registry asks of the measurement set-up when it binds the channels of its devices again.
class ChannelRegistrar {
public:
    virtual ~ChannelRegistrar() = default;
    virtual bool AddIxonToKanalListe(std::int32_t canId, int channel, bool force, bool derived,
                                     bool inNetwork, std::uint8_t typeCode,
                                     std::shared_ptr<const images::tIxon200Kanal> channelObject,
                                     const QString& name) = 0;
    virtual void SetNTS(bool changed) = 0;
    // Makes the data lines of the registered channels that have none yet.
    virtual void createLines() = 0;
};

// The system tables as the set-up uses them: their block of a document, and the registrar they bind
// channels through.
class SetupTables {
public:
    virtual ~SetupTables() = default;
    // Clears the change flags unless the file is not the document (clearsChanged false).
    virtual bool SaveToFile(QIODevice& stream, bool clearsChanged) = 0;
    virtual void LoadFromFile(BlockReader& reader) = 0;
    // Merges the block of another document.
    virtual void DazuLaden(BlockReader& reader) = 0;
    virtual void setChannelRegistrar(ChannelRegistrar* registrar) = 0;
    virtual ChannelRegistrar* channelRegistrar() const = 0;
};

}  // namespace logger::setup
