#pragma once
// `TSystemtabelle`: the program's one registry of logger networks. A system table is a named network
// with a run-time handle; beside the tables the registry keeps the master network, every device the
// program knows with its name and image, of which each table holds copies. Every device change goes
// through the master and is copied to the tables that hold the device. The registry is written into
// every measurement document as the system-table block.
//
// Threads: the cycle thread looks tables and devices up while the main thread edits them. The lock is
// one recursive mutex, shared by the registry and all its networks; tables and networks are held by
// shared pointers, so a network or image that a reader holds is never freed under it.

#include "logger/block_io.h"
#include "logger/setup/setup_tables.h"
#include "logger/tables/ixon_array.h"

namespace logger::protocol {
class TransferDisplay;
}

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace logger::tables {

inline constexpr std::uint32_t kSystemTableBlockTag = 0xAB4975A7;
inline constexpr std::size_t kTableRecordSize = 45;

// What the registry asks of the measurement set-up when it binds the channels of its devices again.
using setup::ChannelRegistrar;

class TSystemtabelle : public tIxonBasis, public setup::SetupTables {
public:
    // A table: the 45 stored bytes (int32 handle, String[40] name) and its network.
    struct TableRecord {
        std::array<std::uint8_t, kTableRecordSize> stored{};
        std::shared_ptr<tIxonArray> network;
        std::int32_t handle() const;
        QString name() const;
    };

    TSystemtabelle();
    ~TSystemtabelle() override;

    // Empties the registry for a new document: no tables, a new master network, change flag clear.
    void Neu();
    // The registry's own change flag, the master's or any table's network's.
    bool GetNTS() const override;
    void setChannelRegistrar(ChannelRegistrar* registrar) override { registrar_ = registrar; }
    ChannelRegistrar* channelRegistrar() const override { return registrar_; }
    std::shared_ptr<tIxonArray> master() const;
    std::recursive_mutex& lock() const { return *lock_; }

    // --- tables ----------------------------------------------------------------------------------
    // Sorted by name: characters first, then length ("AB" before "B"); equal names are allowed.
    int Add(const QString& name);
    // A new name (not empty, differing): stored, and the table moves to its place in the name order.
    void rename(int index, const QString& name);
    void Delete(int index);
    int GetCount() const;
    std::int32_t GetHandle(int index) const;
    int getIndexFromHandle(std::int32_t handle) const;
    QString getHandleName(std::int32_t handle) const;
    std::optional<TableRecord> GetSystemRecord(std::int32_t handle) const;
    std::shared_ptr<tIxonArray> getIxonArray(std::int32_t handle) const;
    std::shared_ptr<tIxonArray> getIIxonArray(int index) const;
    // The network at index when it holds a central or group actuator.
    std::shared_ptr<tIxonArray> getZAIxonArray(int index) const;
    std::int32_t getHandleWithArray(const tIxonArray* network) const;
    QStringList FillStringList(bool withAll) const;
    void SetShowJoinMessage(bool show);

    // --- devices of the master -----------------------------------------------------------------
    EntryPtr getIxonEntry(std::int32_t canId) const;
    bool GetCanIDExists(std::int32_t canId) const;
    std::shared_ptr<const images::TIxon200> getEEPromData(std::int32_t canId) const;
    // Adds the device to the master and to the table with the handle; the index in that table's
    // network, -1 when there is no such table or it holds the device already.
    int addCanID(std::int32_t handle, std::int32_t canId, std::uint8_t typeCode);
    void SetEEPromData(std::int32_t canId, const images::TIxon200& image);
    void SetIxonName(std::int32_t canId, const QString& name);
    QString GetIxonName(std::int32_t canId, bool withType) const;
    QString GetIxonBeschreibung(std::int32_t canId) const;
    QString GetIxonKanalBeschreibung(std::int32_t canId, int channel) const;
    void deleteWithCanID(std::int32_t canId);
    void DeleteAllIxonWithoutEEprom();
    void AssignAll(tIxonArray& network);
    void Iterate(const tIxonArray::IterateCallback& callback) const;
    // The first table in name order whose network holds the device.
    std::shared_ptr<tIxonArray> FindeIxonArrayForCanID(std::int32_t canId) const;
    bool IsThisAlsoAssignedToOtherArrays(std::int32_t canId, std::int32_t handle) const;
    bool IsNotAssigned(std::int32_t canId, const tIxonArray* network) const;
    bool FindThisOneInOtherArray(std::int32_t canId, const tIxonArray* network) const;
    bool isOneNotAssigned() const;
    void SetPumpenStatus(std::int32_t canId, bool record, bool pumpOn);

    // --- queries over the master devices (systemtabelle_queries.cpp) ------------------------------
    bool SomeKonfigurationLoaded() const;
    std::uint32_t BuildDeviceKennung() const;
    std::int32_t getSmallestSaveRate() const;
    bool SomethingtoMeasure() const;
    bool HasPartikel() const;
    bool isThereAnotherZentralAktor(std::int32_t canId, std::int32_t channel) const;
    void UpdateAllCandisplays();
    bool PruefeAlleCandisplays() const;

    // --- documents and channels (systemtabelle_block.cpp) ------------------------------------------
    // Clears the change flags unless the file is not the document (clearsChanged false).
    bool SaveToFile(QIODevice& stream, bool clearsChanged = true) override;
    void LoadFromFile(BlockReader& reader) override;
    void DazuLaden(BlockReader& reader) override;
    void PrepareJoin(bool warned);
    void EndMerge();
    void JoinListReconnectChannels();
    void ReconnectChannels();
    // Registers the channels of every master device with an image; channels already known stay as
    // they are (the list of system tables does this on closing).
    void IterateEntrys();
    std::vector<std::pair<QString, std::int32_t>> BatchSave() const;

    // --- online list (systemtabelle_online.cpp) -------------------------------------------------
    // The tables the engine works on while its connections are open, in working order: first those
    // on the engine's standard connection (with the modem, the networks without a number of their
    // own first), then those with a connection of their own, by connection handle. Built when the
    // engine opens (after it made its standard connection), freed when it closes.
    void GenerateNecessaryConnections();
    void RemoveNecessaryConnections();
    // Whether a network of the online list uses this connection.
    bool IsReallyNeeded(std::int32_t handle) const;
    // With the modem: some network of the online list dials without a number of its own.
    bool MindestensEineTabelleBrauchteineNummer() const;
    bool MehrAlsEineTabelleBrauchteinModem() const;
    int OnlineTabCount() const;  // 0 without an online list
    std::shared_ptr<tIxonArray> MapInViewWithoutConnect(int index) const;
    QString SysName(int index) const;  // empty outside the online list
    // Makes the table at the online index the one the engine talks to: its connection becomes the
    // active one (the previous one prepared for disconnection unless keepPrevious), and with the
    // modem its number (or the default number) the one to dial. The network when its connection is
    // connected, else none; name receives the table's name (untouched outside the list).
    std::shared_ptr<tIxonArray> MapInView(int index, QString& name, bool keepPrevious);
    // The same for a network of the online list; previousHandle receives the connection that was
    // active (untouched when the network is not in the list, then false).
    bool MapInView(const tIxonArray& network, bool keepPrevious, std::int32_t& previousHandle);
    // Makes that connection the active one again (nothing for -1).
    void DeMapInView(std::int32_t handle);

    // --- network-wide work (systemtabelle_online.cpp, systemtabelle_check.cpp) -----------------------
    // Wakes the modem lines of the networks without an actuator of their own (modem only).
    void HalteDasModemAmLeben();
    // Sets the clocks of every online network, showing progress in window when asked.
    void SendUhrZeit(protocol::TransferDisplay* window, bool showProgress, bool keepPrevious,
                     bool pauseAfterEach);
    // The same during an online measurement (the cycle thread), under the online clock rule.
    void OnlineSendUhrzeit();
    // Deletes the memory of every logging and storing channel of the network's devices (no event).
    void SpeicherLoeschen(const tIxonArray& network);
    // Deletes one channel memory; on success writes the memory-deletion event (kind 3, action 9).
    bool KanalSpeicherLoeschen(std::int32_t canId, int channel);
    // Reads one channel's memory from fromTime on (the invalid-time marker: all of it) into the
    // read-out stream (protocol/readout_stream.h), with the shared transfer window's cancel button
    // armed for the read and disarmed afterwards in every case. True when every block arrived; false
    // when the read failed or was cancelled. Main thread; the engine's connection to the device's
    // network must be the active one (MapInView).
    bool LeseKanalDaten(std::int32_t canId, int channel, std::int32_t fromTime);
    // What the configuration check met: devices that did not answer at all, and devices that answered
    // but hold another configuration than their stored image (or could not be read).
    struct CheckCounts {
        int silent = 0;
        int differing = 0;
    };
    // The configuration check before a measurement or memory read-out: whether every device of the
    // network still holds its stored image. errorList receives the texts of the check; counts, when
    // given, learns which kind of device failed it. The transfer window's cancel button ends the check
    // (false) before the next device and the query that waits; the caller, which clears the engine's
    // cancel before, tells a cancel by the engine's readoutCancelled().
    bool IsAllSameCRC(tIxonArray& network, QStringList& errorList, bool destroyWindow,
                      CheckCounts* counts = nullptr);

private:
    using TablePtr = std::shared_ptr<const TableRecord>;
    std::shared_ptr<tIxonArray> newNetwork();
    std::vector<TablePtr> tables() const;
    void insertByName(TablePtr table);
    void bindChannels(const std::vector<EntryPtr>& entries);
    std::vector<std::int32_t> measuredRates() const;

    std::shared_ptr<std::recursive_mutex> lock_;
    std::vector<TablePtr> tables_;
    std::unique_ptr<std::vector<TablePtr>> online_;  // under the lock
    std::shared_ptr<tIxonArray> master_;
    std::atomic<bool> showJoinMessage_{true};
    std::atomic<bool> reconnecting_{false};
    ChannelRegistrar* registrar_ = nullptr;
};

// Pascal order of stored names: byte by byte, then the shorter first.
int compareStoredNames(const QByteArray& a, const QByteArray& b);

// The program's registry, created on first use.
TSystemtabelle& SystemTables();

}  // namespace logger::tables
