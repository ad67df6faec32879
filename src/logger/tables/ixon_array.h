#pragma once
// `tIxonArray`: one logger network, the Ixon devices on one CAN bus reached through one connection
// (serial port, modem line with its own phone number, or TCP to a serial-port server). It holds its
// devices by CAN identifier with name, type code and EEPROM image, its connection settings, and
// writes itself into measurement documents as the network block.
//
// Threads: the cycle thread looks devices up while the main thread edits. Every list operation takes
// the network's lock, a recursive mutex that the system tables share with all their networks. Entries
// and images handed out are never changed afterwards (ixon_entry.h); a change replaces them. The
// update events and the need-to-save message are raised after the lock is released.

#include "logger/block_io.h"
#include "logger/images/can_display_mediator.h"
#include "logger/tables/ixon_basis.h"
#include "logger/tables/ixon_entry.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace logger::tables {

class TSystemtabelle;

inline constexpr std::uint32_t kNetworkBlockTag = 0xEAF41555;
inline constexpr std::uint32_t kPhoneTag = 0xFACDB915;
inline constexpr std::uint32_t kHostTag = 0xCC0B7967;
inline constexpr std::uint32_t kTcpTag = 0xCC0B7831;

class tIxonArray : public tIxonBasis {
public:
    using IterateCallback = std::function<void(std::int32_t canId, const EntryPtr& entry)>;
    struct NamedImage {
        QString name;
        std::shared_ptr<const images::TIxon200> image;
    };

    // A network guarded by the given lock (its system tables' one); a network of its own makes one.
    // registry: the system tables the network belongs to, asked about other tables and the master.
    explicit tIxonArray(std::shared_ptr<std::recursive_mutex> lock = nullptr,
                        TSystemtabelle* registry = nullptr);
    ~tIxonArray() override;

    std::recursive_mutex& lock() const { return *lock_; }

    // --- lookups ---------------------------------------------------------------------------------
    int FindCanID(std::int32_t canId) const;
    EntryPtr ReturnIxonEntry(std::int32_t canId) const;
    std::int32_t GetCanID(int index) const;    // -1 outside the list
    std::uint8_t GetIxonTyp(int index) const;  // 0 outside the list
    std::shared_ptr<const images::TIxon200> getEEPromData(std::int32_t canId) const;
    std::shared_ptr<const images::TIxon200> GetIxonWithIndex(int index) const;
    int GetCount() const;
    // The entry's name, with " (<type> ID: <id>)" when withType is set and it has an image; "NAN"
    // when there is no entry.
    QString GetIxonName(std::int32_t canId, bool withType) const;
    QString GetIxonBeschreibung(std::int32_t canId) const;
    QString GetIxonKanalBeschreibung(std::int32_t canId, int channel) const;
    bool DoIHaveAnZA() const;
    bool DoIHaveAnGA() const;
    bool DoIHaveAnAktor() const;
    bool GetHasCanDisplays() const;
    // The device list (or the join list) as it is now, in list order; the callback runs without the
    // lock held, on a copy of the list.
    void Iterate(const IterateCallback& callback) const;
    void JoinListIterate(const IterateCallback& callback) const;
    std::vector<EntryPtr> entries() const;
    QStringList FillStringList() const;
    // Names with their images, of every entry the filter accepts by type code (all without filter).
    std::vector<NamedImage> SelectiveFillStringList(
        const std::function<bool(std::uint8_t)>& filter = {}) const;

    // --- changes ---------------------------------------------------------------------------------
    // The new list index, or -1 when the identifier is there already.
    int addCanID(std::int32_t canId, std::uint8_t typeCode);
    void SetIxonName(std::int32_t canId, const QString& name);
    // Stores a copy of image in the entry (a new image of the argument's kind).
    void SetEEPromData(std::int32_t canId, const images::TIxon200& image);
    void Delete(int index);
    void deleteWithCanID(std::int32_t canId);
    void DeleteAllIxonWithoutEEprom();
    void UpdateIxonEntryFromMaster(std::int32_t canId, const TIxonEntry& masterEntry);
    void AssignIxonEntryFromMaster(std::int32_t canId, const TIxonEntry& masterEntry);
    void AssignMasterList(const tIxonArray& master);
    // Puts an image in place of the entry's own without copying it (the network's displays after the
    // mediator adapted them). Nothing when the identifier is absent.
    void replaceImage(std::int32_t canId, std::shared_ptr<const images::TIxon200> image);

    void SetPhoneEntry(const QString& phone);
    void SetIpEntry(const QString& host);
    void SetUseTCPIPEntry(bool useTcp);
    void SetShowJoinMessage(bool show) { showJoinMessage_ = show; }
    void SetblockAutoCanDisplaySettings(bool block) { blockDisplays_ = block; }
    void PrepareJoin(bool warned) { mergeWarned_ = warned; }
    QString phone() const;
    QString host() const;
    bool useTcp() const { return useTcp_; }
    bool showJoinMessage() const { return showJoinMessage_; }
    bool blockAutoCanDisplaySettings() const { return blockDisplays_; }
    bool mergeWarned() const { return mergeWarned_; }
    bool isMaster() const { return master_; }
    void setMaster(bool master) { master_ = master; }
    std::int32_t connectionHandle() const { return connection_; }

    // --- documents (ixon_array_block.cpp) ----------------------------------------------------------
    // The network block; false when a count does not fit its field or the stream took less. Clears
    // the change flag unless the file is not the document (clearsChanged false).
    bool SaveToFile(QIODevice& stream, bool clearsChanged = true);
    // Reads a network block into the device list (which is not emptied first). A cut-off count or
    // trailer leaves the stream before it (not an error); a wrong count or a cut record is a format
    // error of the reader, and then nothing of the block is taken.
    void LoadFromFile(BlockReader& reader);
    // Merges another document's network block through the join list.
    void DazuLaden(BlockReader& reader);
    // Widens the display ranges of devices met again, moves the other joined devices in, ends the
    // merge.
    void EndMerge();
    static bool isNewFileFormat(QIODevice& stream);
    static bool writeNewFileFormatTag(QIODevice& stream);
    // Every image into its configuration file: (file name, CAN id) per entry with an image; an empty
    // name and -1 where the save failed.
    std::vector<std::pair<QString, std::int32_t>> BatchSave() const;

    // --- connection and CAN displays (ixon_array_connect.cpp) ---------------------------------------
    std::int32_t GenerateNecessaryConnection(bool withPhone);
    void RemoveNecessaryConnection();
    bool OpenCom();
    void CloseCom();
    bool PruefeAlleCandisplays() const;
    void UpdateAllCandisplays(bool connectionIsOpen);
    void ProgrammiereNeueCandisplays();
    void LowProgrammiereNeueCandisplays();
    bool AreThereAffectedDisplays(std::int32_t canId);
    bool InformiereCandisplays(std::int32_t canId, bool onlyAsk);
    // The network as the mediator sees it, with the system tables' images (this network's own when
    // it belongs to none).
    images::MediatorNetwork mediatorView() const;

private:
    // The trailer fields read before a tag was missing.
    struct Trailer {
        QString phone;
        bool phoneRead = false;
        QString host;
        bool hostRead = false;
        bool useTcp = false;
        bool whole = false;
    };
    // A parsed block, nothing applied yet; stopped: the count was cut off, nothing follows.
    struct ParsedBlock {
        std::vector<EntryPtr> entries;
        Trailer trailer;
        bool stopped = false;
    };
    std::optional<ParsedBlock> parseBlock(BlockReader& reader) const;
    static Trailer readTrailer(BlockReader& reader);
    // Takes the trailer fields that were read; the whole trailer clears the change flag.
    void applyTrailer(const Trailer& trailer);
    void SetMergeDarstMinMax(std::int32_t canId, const EntryPtr& entry);

    // Under the lock.
    int indexOf(std::int32_t canId) const;
    void insertSorted(std::vector<EntryPtr>& list, EntryPtr entry) const;
    EntryPtr at(int index) const;
    bool anyType(std::uint8_t type) const;

    std::shared_ptr<std::recursive_mutex> lock_;
    TSystemtabelle* const registry_;
    std::vector<EntryPtr> devices_;
    std::unique_ptr<std::vector<EntryPtr>> join_;
    QString phone_;
    QString host_;
    std::atomic<bool> mergeWarned_{false};
    std::atomic<bool> showJoinMessage_{false};
    std::atomic<bool> useTcp_{false};
    std::atomic<std::int32_t> connection_{-1};
    std::atomic<bool> master_{false};
    std::atomic<bool> blockDisplays_{false};
};

// A new image of the stored image's kind holding its bytes, carrying the pump flag of the image it
// replaces (the flag belongs to the device, not to its configuration).
std::shared_ptr<images::TIxon200> freshImage(const images::TIxon200& source,
                                             const images::TIxon200* replaced = nullptr);

}  // namespace logger::tables
