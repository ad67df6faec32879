#pragma once
// `DArudezo`: the measurement set-up of the open document. It holds the ROVORA instrument types in use
// (device records from the description file), the instruments on the network (network records), one
// channel record for every data line, and the file information; it writes the configuration block at
// the head of every data file (followed by the system-table block and the line list) and reads it back,
// merges the set-up of another file, numbers derived lines and creates the data lines.
//
// All of it runs on the main thread; the cycle thread reads channel records only through the data
// lines (channel_record.h).

#include "logger/block_io.h"
#include "logger/services.h"
#include "logger/setup/channel_record.h"
#include "logger/setup/description_file.h"
#include "logger/setup/file_info.h"
#include "logger/setup/setup_tables.h"

#include <QIODevice>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace logger::setup {

class TZyklus;
class TEinheitDat;
class TFuehlerDat;

inline constexpr std::size_t kNetworkRecordSize = 55;
// The ROVORA-5 flags cover network record positions 0 to 99: a set-up holds at most 100 networks.
inline constexpr int kMaxNetworkRecords = 100;
inline constexpr std::uint32_t kChannelListTag = 0xFA145BC2;
inline constexpr std::uint32_t kOtherVersionTag = 0xA978CFE5;
inline constexpr int kOtherVersionBlockSize = 813;
inline constexpr std::size_t kBannerSize = 51;
// Whether the stream begins with the banner of a document or configuration file (any version read).
bool hasDocumentBanner(QIODevice& stream);

// One instrument on the network.
struct NetworkRecord {
    std::array<std::uint8_t, kNetworkRecordSize> bytes{};
    // The ROVORA-5 fields (kind and version, offsets 45-54) are valid.
    bool rovora5Valid = false;

    std::int16_t deviceIndex() const;  // index of the device record in the device list
    std::int16_t address() const;
    QString name() const;  // String[40] at 4
    void setName(const QString& name);
    std::uint8_t rovora5Kind() const { return bytes[45]; }
    QString rovora5Version() const;  // String[8] at 46
};

class DArudezo : public ChannelRegistrar {
public:
    using Observer = std::function<void()>;
    using ChannelCallback =
        std::function<void(std::int16_t address, std::int16_t channel, std::uint8_t mode)>;

    // The unit and sensor tables name the units of device channels and the decimal places of sensors.
    DArudezo(SetupTables& tables, TZyklus& cycle, QString descriptionFilePath,
             const TEinheitDat& units, const TFuehlerDat& sensors);
    ~DArudezo() override;

    void setNetworksChangedObserver(Observer o) { networksChanged_ = std::move(o); }
    void setChannelsChangedObserver(Observer o) { channelsChanged_ = std::move(o); }
    void setClearedObserver(Observer o) { cleared_ = std::move(o); }
    // The deletion event (one slot): run after DeleteAllUnusableChannels freed channel records. A
    // window that deletes channels itself puts its own handler in and gives the previous one back.
    using DeleteEvent = std::function<void()>;
    const DeleteEvent& OnDelete() const { return onDelete_; }
    void SetOnDelete(DeleteEvent handler) { onDelete_ = std::move(handler); }

    // --- file information ------------------------------------------------------------------------
    QString GetTitle() const { return info_.title; }
    void SetTitle(const QString& title);
    QString getBearbeiter() const { return info_.editor; }
    void setBearbeiter(const QString& editor);
    QStringList getFileComment() const { return info_.comments; }
    // Replaces the comment lines and empties title and editor.
    void setFileComment(const QStringList& lines);

    // --- state -----------------------------------------------------------------------------------
    void Neu();
    bool NeedToSave() const;
    bool changed() const { return changed_; }
    void SetNTS(bool changed) override;
    bool getSomeToolsLoaded() const { return !own_.networks.empty(); }
    bool getSomeChannelsInit() const { return !own_.channels.empty(); }
    std::int16_t AnzahlGeraete() const { return static_cast<std::int16_t>(own_.devices.size()); }
    std::int16_t getNetzLineCount() const { return static_cast<std::int16_t>(own_.networks.size()); }
    // Whether the last load found one of the four banners.
    bool headerAccepted() const { return headerAccepted_; }
    // Why the last load or save failed; empty when it did not.
    QString lastError() const { return error_; }
    // The tables and cycle settings the set-up was made with (its printout names units and sensors).
    const TEinheitDat& units() const { return units_; }
    const TFuehlerDat& sensors() const { return sensors_; }
    std::int32_t cycleSeconds() const;

    // --- networks and devices --------------------------------------------------------------------
    // A network record for the address with the device type; false when the address has one of that
    // type already, when the type is not in the description file, or when there are 100 networks.
    bool AddTonetzWerk(std::int32_t typeNumber, std::int16_t address);
    bool AddRovora5Stuff(std::int16_t address, const QString& version, std::uint8_t kind);
    bool ThisToolIsRovora5(std::int16_t address) const;
    bool IsInNetzListe(std::int16_t address, NetworkRecord** record, int* index) const;
    bool IsInGeraeteListe(std::int32_t typeNumber, int& index) const;
    NetworkRecord* GetpNetzRecord(int index) const;
    DeviceRecord* GetpInternRec(int index) const;
    int GetpNetzByPointer(const NetworkRecord* record) const;
    int GetpInternByPointer(const DeviceRecord* record) const;
    DeviceRecord* getpInternRecByNetzAdress(std::int16_t address) const;
    std::int16_t getNetzAdresse(int index) const;  // -2 outside the list
    std::uint16_t ChannelsStartingAt(std::int16_t address) const;

    // --- device description file (Part of this set-up) --------------------------------------------
    const DescriptionFile& descriptionFile() const { return description_; }
    std::int32_t FindGeraet(const QString& text, bool fallback) const;
    bool QueryDevType(const QString& text) const;
    // Appends the description of the type to the device list; false and index -1 when there is none.
    bool LoadGeraet(std::int32_t typeNumber, int& index);
    std::optional<DeviceRecord> LadeGeraetExplizit(const QString& name, bool fallback) const;
    CommandResult getCommand(std::int16_t address, int index) const;
    bool ToolIsRovora() const;

    // --- channels (darudezo_channels.cpp) ------------------------------------------------------------
    int channelCount() const { return static_cast<int>(own_.channels.size()); }
    TKanalRecord* getpKanalrecord(int index) const;
    bool getKanal(int index, TKanalRecord*& record) const;
    TKanalRecord* FindeKanalRecord(std::int16_t address, std::int16_t channel) const;
    // A new record with the defaults; marks the set-up changed.
    std::unique_ptr<TKanalRecord> newKanalRecord();
    bool AddToKanalListe(std::int16_t address, std::int16_t channel, std::int32_t sensor, std::int32_t unit,
                         double scale1, double scale2, double lowerLimit, double upperLimit,
                         std::uint8_t flag50, const QString& shortName, const QString& unitText,
                         const QString& description, const QString& formula, std::uint8_t channelMode,
                         TKanalRecord** record = nullptr);
    bool AddIxonToKanalListe(std::int32_t canId, int channel, bool force, bool derived, bool inNetwork,
                             std::uint8_t typeCode,
                             std::shared_ptr<const images::tIxon200Kanal> channelObject,
                             const QString& name) override;
    void loescheKanal(int index);
    void LoescheKanalMitKanalRecord(TKanalRecord* record);
    void MarkAllChannelsAsUnusable();
    void DeleteAllUnusableChannels();
    void EnumerateChannels(std::int16_t address, const ChannelCallback& callback) const;
    std::int16_t FindeErsteSummenNumber() const;
    std::int16_t FindeErsteAverageNumber() const;
    std::int16_t FindeErsteMWStandardNumber() const;
    std::int16_t FindeErsteMWTurbulenzNumber() const;
    std::int16_t FindeErsteTURBUNummer() const;
    std::int16_t FindeErstePdWertNummer() const;
    std::int16_t FindeErsteFormelNummer() const;
    static bool getisFormel(const TKanalRecord& record);
    void createLines() override;

    // --- documents (darudezo_block.cpp, darudezo_merge.cpp) -------------------------------------------
    // Each returns false with lastError() set on a damaged file or a failed write.
    bool LoadFromFile(QIODevice& stream);
    bool DateiDazuLaden(QIODevice& stream);
    bool DoLoadHeader(QIODevice& stream);
    bool SaveToFile(QIODevice& stream);
    bool SavePartToFile(QIODevice& stream, std::int32_t from, std::int32_t to, bool withLines);
    bool OPartSave(QIODevice& stream, std::int32_t from, std::int32_t to);
    bool SaveEinzelDiaFile(QIODevice& stream);
    void setToolFlag(std::int16_t address);
    void setChannelFlag(std::int16_t address, std::int16_t channel);
    void ResetAllSaveFlags();
    // The merge option (on from the start): a merged file's channel records that the set-up does not
    // hold yet join it. A job that kept only the channels its reports need switches it off, so the
    // files it merges bring data for those channels and no others.
    void setMergeReplaces(bool on) { mergeReplaces_ = on; }
    bool mergeReplaces() const { return mergeReplaces_; }

private:
    // The device, network and channel lists; the single-diagram save keeps a second set that stands in
    // for the set-up's own while its file is written.
    struct Lists {
        std::vector<std::unique_ptr<DeviceRecord>> devices;
        std::vector<std::unique_ptr<NetworkRecord>> networks;
        std::vector<std::unique_ptr<TKanalRecord>> channels;
        bool sortedNetworks = true;
    };
    bool addNetwork(Lists& lists, std::int32_t typeNumber, std::int16_t address, bool markChanged);
    bool loadDevice(Lists& lists, std::int32_t typeNumber, int& index, bool markChanged);
    std::int16_t firstDerivedNumber(std::int16_t kindAddress) const;
    std::uint8_t sensorDecimals(std::int32_t sensor) const;
    void markChanged();

    // The configuration block; forDocument: the changed flags of set-up and cycle settings are cleared.
    bool writeBlock(QIODevice& stream, const Lists& lists, bool forDocument);
    bool readBlock(QIODevice& stream, bool merge);
    bool readChannels(BlockReader& reader, bool merge);
    bool fail(const QString& error);
    static QString lineListError(const LineList& lines, const QIODevice& stream);

    SetupTables& tables_;
    TZyklus& cycle_;
    const TEinheitDat& units_;
    const TFuehlerDat& sensors_;
    DescriptionFile description_;
    Lists own_;
    std::unique_ptr<Lists> save_;
    tFileInfo info_;
    bool headerAccepted_ = false;
    bool changed_ = false;
    bool mergeReplaces_ = true;
    QString error_;
    Observer networksChanged_;
    Observer channelsChanged_;
    Observer cleared_;
    DeleteEvent onDelete_;
};

// The program's set-up over "VRG7IXON.DAT" in the program folder, the system tables and the cycle
// settings; created on first use, when it also binds the system tables' channels to itself. Made where
// both are known: tables/program_setup.cpp.
DArudezo& MeasurementSetup();

}  // namespace logger::setup
