/*
 * Adapts the program's line list to the interface the logger subsystem calls. Most calls pass
 * straight through to the tMultiLine held by reference; the others convert on the way, narrowing
 * addresses to 16 bits, turning flags into numbers or wrapping a found line in its logger view.
 * The adapter holds no lines and no state of its own.
 */
#pragma once
// The line list as the logger subsystem reaches it (logger/services.h): the measurement set-up, the
// system tables and the transfers call these; each forwards to the program's tMultiLine. The program
// entry plugs it into loggerServices().lineList.
//
// Not built here: the formula recalculation.

#include "logger/services.h"
#include "measuring/list/multi_line.h"
#include "measuring/list/text_readout.h"

namespace measuring::list {

class LoggerLineList final : public logger::LineList {
public:
    // Only a reference is kept, so the list must outlive this object.
    explicit LoggerLineList(tMultiLine& list = MultiLine()) : list_(list) {}

    bool SaveListe(QIODevice& stream) override { return list_.SaveListe(stream); }
    bool SavePartListe(QIODevice& stream, std::int32_t from, std::int32_t to) override {
        return list_.SavePartListe(stream, from, to);
    }
    bool OPartSave(QIODevice& stream, std::int32_t from, std::int32_t to) override {
        return list_.OPartSave(stream, from, to);
    }
    bool LoadListe(QIODevice& stream) override { return list_.LoadListe(stream); }
    bool LoadALot(QIODevice& stream) override { return list_.LoadALot(stream); }
    QString lastError() const override { return list_.lastError(); }
    bool NeedToSave() const override { return list_.NeedToSave(); }
    void ClearListe() override { list_.ClearListe(); }

    void Add(TKanalRecord* record) override { list_.Add(record); }
    void loescheAlleNichtBelegte() override { list_.loescheAlleNichtBelegte(); }
    void CalcAllNewFormulas() override {}
    void BuildVarTabIfNec() override {}
    void DoLineListChange() override { list_.DoLineListChange(); }
    void LetItUpdate(TKanalRecord* record) override { list_.LetItUpdate(record); }
    // The lookups hand out plain pointers that do not keep the line alive; they hold only as long
    // as the list keeps the line.
    logger::DataLine* findeKanal(const TKanalRecord* record) override {
        return view(list_.findeKanal(record));
    }
    logger::DataLine* FindALineByDeviceAndChannel(std::int32_t canId, std::int32_t channel) override {
        return view(list_.FindALineByDeviceAndChannel(canId, channel));
    }
    logger::DataLine* FindALineByNumber(int index) override { return view(list_.FindALineByNumber(index)); }
    std::int16_t GetLineCount() const override { return list_.GetLineCount(); }
    void DeleteAllLinesWithCanId(std::int32_t canId) override { list_.DeleteAllLinesWithCanId(canId); }
    // The list takes the pump state as a number: 1 for on, 0 for off.
    void AddPumpenStartStopDaten(std::int32_t canId, bool pumpOn) override {
        list_.AddPumpenStartStopDaten(canId, pumpOn ? 1 : 0);
    }

    // The addresses are narrowed to 16 bits, so a value above 32767 arrives negative: 65530
    // becomes -6.
    void SetLoadingModulData(std::int32_t firstAddress, std::int32_t lastAddress, bool module) override {
        list_.SetLoadingModulData(static_cast<std::int16_t>(firstAddress),
                                  static_cast<std::int16_t>(lastAddress), module);
    }
    // The text line in the engine's line-buffer entry of the device.
    void spLesenLine(logger::protocol::TTransfer&, int lineBufferIndex) override {
        // The text depends on the list's current module mode, so it is fetched at the time of the
        // call. The buffer is a local copy that ends with this function.
        QByteArray buffer = textLineOf(static_cast<std::int16_t>(lineBufferIndex), list_.ModulMode());
        list_.spLesenLine(static_cast<std::int16_t>(lineBufferIndex), buffer);
    }
    // Only the address is passed on; the engine and the flag are not used.
    void NewAdress(logger::protocol::TTransfer&, std::int32_t address, bool) override {
        list_.NewAdress(static_cast<std::int16_t>(address));
    }

private:
    // A lookup without a match stays null; without the test loggerView() would be called on a null
    // pointer.
    static logger::DataLine* view(TDLine* line) { return line != nullptr ? &line->loggerView() : nullptr; }
    tMultiLine& list_;
};

}  // namespace measuring::list
