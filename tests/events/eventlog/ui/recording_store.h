#pragma once
// A file store that says it is the database store and records the views asked of it, for the window
// code that behaves differently with the database store (filter buttons, view line, filter restore).

#include "events/store/file_adapter.h"

#include <QString>
#include <QStringList>

namespace events::eventlog::test {

class RecordingDbStore : public TFileBasedEventFileAdapter {
public:
    bool isDBBased() override { return true; }
    void Filter(std::int32_t from, std::int32_t to, const QString& channel,
                bool withUnacknowledged) override {
        views << QStringLiteral("%1|%2|%3|%4").arg(from).arg(to).arg(channel).arg(withUnacknowledged);
        from_ = from;
        to_ = to;
        channel_ = channel;
        wue_ = withUnacknowledged;
    }
    void resetFilter() override {
        views << QStringLiteral("reset");
        from_ = to_ = kNoTime;
        channel_.clear();
        wue_ = true;
    }
    bool Filtering() override { return false; }
    std::int32_t GetFilterL1() const override { return from_; }
    std::int32_t GetFilterL2() const override { return to_; }
    bool getFilterWUE() const override { return wue_; }
    QString getFilterChannel() const override { return channel_; }

    QStringList views;

private:
    std::int32_t from_ = kNoTime;
    std::int32_t to_ = kNoTime;
    QString channel_;
    bool wue_ = true;
};

}  // namespace events::eventlog::test
