/*
 * Stands in for the program's line list so that a test can see which calls were made, in what
 * order, and what went through the stream. Construction puts the object into loggerServices() and
 * destruction puts the previous pointer back, so nested lists must end in reverse order of
 * construction. Noted calls append their text to one string list, while lookups leave no trace
 * there. Data lines sit in a map keyed by CAN id and channel; a test fills it and the logger code
 * searches it by the same pair.
 */
#pragma once
// A line list that records what the logger code asks of it, with data lines that record their merged
// display ranges. Plugged into the logger services for the life of the object.

#include "logger/services.h"
#include "logger/setup/channel_record.h"

#include <QIODevice>
#include <QStringList>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace logger::testing {

class RecordingLine : public DataLine {
public:
    bool IstKanalAktiviert(bool flag) const override { return flag; }
    std::uint8_t getNkStellen() const override { return 0; }
    QString getErstelletext(std::uint32_t) const override { return {}; }
    void SetAlarmFenster(bool) override {}
    void SetZentralAktorAlarm(bool) override {}
    void SetEventProtokoll(bool) override {}
    void SetMergeDarstMin(float v) override { mergeMin = v; }
    void SetMergeDarstMax(float v) override { mergeMax = v; }
    // Both limits start at 0, so reading 0 does not tell whether the setter was called.
    float mergeMin = 0;
    float mergeMax = 0;
};

class RecordingLineList : public LineList {
public:
    RecordingLineList() : saved_(loggerServices().lineList) { loggerServices().lineList = this; }
    ~RecordingLineList() override { loggerServices().lineList = saved_; }
    // The destructor writes saved_ back, so the end of a copy would unplug the original while it
    // is still in use.
    RecordingLineList(const RecordingLineList&) = delete;
    RecordingLineList& operator=(const RecordingLineList&) = delete;

    // What the list writes after the configuration block, and what it reads there.
    QByteArray listBytes = "LINES";
    // Holds what was left in the stream from its position at the last load; a second load replaces
    // it.
    QByteArray readBack;

    bool SaveListe(QIODevice& s) override {
        // The comma notes the call first and returns the result of the write: true for all 5 bytes
        // of "LINES", and also for an empty listBytes.
        return note("SaveListe"), s.write(listBytes) == listBytes.size();
    }
    bool SavePartListe(QIODevice& s, std::int32_t from, std::int32_t to) override {
        note(QStringLiteral("SavePartListe %1 %2").arg(from).arg(to));
        return s.write(listBytes) == listBytes.size();
    }
    bool OPartSave(QIODevice& s, std::int32_t, std::int32_t) override {
        // Needs at least one byte written, so an empty listBytes fails here although SaveListe
        // accepts it.
        return note("OPartSave"), s.write(listBytes) > 0;
    }
    bool LoadListe(QIODevice& s) override { return note("LoadListe"), (readBack = s.readAll(), true); }
    bool LoadALot(QIODevice& s) override { return note("LoadALot"), (readBack = s.readAll(), true); }
    bool NeedToSave() const override { return needToSave; }
    void ClearListe() override { note("ClearListe"); }
    void Add(setup::TKanalRecord* record) override {
        note("Add");
        added.push_back(record);
    }
    void loescheAlleNichtBelegte() override { note("loescheAlleNichtBelegte"); }
    void CalcAllNewFormulas() override { note("CalcAllNewFormulas"); }
    void BuildVarTabIfNec() override { note("BuildVarTabIfNec"); }
    void DoLineListChange() override { note("DoLineListChange"); }
    void LetItUpdate(setup::TKanalRecord* record) override {
        note("LetItUpdate");
        updated.push_back(record);
    }
    DataLine* findeKanal(const setup::TKanalRecord*) override { return nullptr; }
    DataLine* FindALineByDeviceAndChannel(std::int32_t canId, std::int32_t channel) override {
        // find() instead of [] keeps a lookup from inserting an entry; an unknown pair gives null.
        const auto it = lines.find({canId, channel});
        return it == lines.end() ? nullptr : it->second.get();
    }
    DataLine* FindALineByNumber(int) override { return nullptr; }
    std::int16_t GetLineCount() const override { return 0; }
    void DeleteAllLinesWithCanId(std::int32_t) override {}
    void AddPumpenStartStopDaten(std::int32_t canId, bool on) override {
        note(QStringLiteral("Pump %1 %2").arg(canId).arg(on ? "on" : "off"));
    }
    void SetLoadingModulData(std::int32_t, std::int32_t, bool) override {}
    void spLesenLine(protocol::TTransfer&, int) override {}
    void NewAdress(protocol::TTransfer&, std::int32_t, bool) override {}

    RecordingLine& line(std::int32_t canId, std::int32_t channel) {
        // For a new pair [] inserts a null pointer, which is filled below. The line lives on the
        // heap, so the returned reference stays valid while the map grows.
        auto& l = lines[{canId, channel}];
        if (!l)
            l = std::make_unique<RecordingLine>();
        return *l;
    }

    QStringList calls;
    // Borrowed pointers: the list neither copies nor deletes the records, so they must outlive a
    // test's look at them.
    std::vector<setup::TKanalRecord*> added;
    std::vector<setup::TKanalRecord*> updated;
    std::map<std::pair<std::int32_t, std::int32_t>, std::unique_ptr<RecordingLine>> lines;
    bool needToSave = false;

private:
    bool note(const QString& call) {
        calls << call;
        return true;
    }
    LineList* saved_;
};

}  // namespace logger::testing
