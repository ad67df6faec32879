#pragma once
// A small line list for the diagram tests: lines of device 5 ("IX05"), channels 1, 2, ..., answering
// the diagrams' lookups by handle and by device and channel, with the sample notices the diagrams
// hear new samples through (delivered when the test runs the main thread's posted events).

#include "diagrams/services.h"
#include "measuring/line/line_fixture.h"
#include "measuring/line/sample_notices.h"

#include <memory>
#include <vector>

namespace diagrams_test {

class FixtureLines final : public diagrams::DiagramLines {
public:
    explicit FixtureLines(int count) {
        for (int i = 1; i <= count; ++i) {
            records_.push_back(std::make_unique<measuring::TKanalRecord>(
                measuring::testing::deviceRecord(channel_, 5, static_cast<std::int16_t>(i))));
            lines_.push_back(std::make_unique<measuring::line::TDLine>(records_.back().get()));
        }
        saved_ = diagrams::services().lines;
        savedNotices_ = diagrams::services().notices;
        diagrams::services().lines = this;
        diagrams::services().notices = &notices;
    }
    ~FixtureLines() override {
        diagrams::services().lines = saved_;
        diagrams::services().notices = savedNotices_;
    }

    // How many views show the line.
    int assigned(int i) { return notices.getAssignedCount(*line(i)); }

    measuring::line::TDLine* line(int i) { return lines_[static_cast<std::size_t>(i)].get(); }
    // Destroys a line as the line list does.
    void destroy(int i) { lines_[static_cast<std::size_t>(i)].reset(); }

    measuring::line::TDLine* FindALineByHandle(std::int32_t handle) override {
        for (auto& l : lines_)
            if (l && l->identity().LineHandle == handle)
                return l.get();
        return nullptr;
    }
    measuring::line::TDLine* FindALineByDeviceAndChannel(std::int32_t device, std::int32_t channel) override {
        for (auto& l : lines_)
            if (l && l->getGeraet() == device && l->getKanalNumber() == channel)
                return l.get();
        return nullptr;
    }
    bool HasLines() override { return !lines_.empty(); }
    bool HasDatas() override { return false; }
    std::vector<measuring::line::TDLine*> allLines() override {
        std::vector<measuring::line::TDLine*> all;
        for (auto& l : lines_)
            if (l)
                all.push_back(l.get());
        return all;
    }

    // Made before the lines and gone after them.
    measuring::line::SampleNotices notices;

private:
    measuring::testing::ScopedServices scoped_;
    measuring::testing::FakeChannel channel_;
    std::vector<std::unique_ptr<measuring::TKanalRecord>> records_;
    std::vector<std::unique_ptr<measuring::line::TDLine>> lines_;
    diagrams::DiagramLines* saved_ = nullptr;
    measuring::line::SampleNotices* savedNotices_ = nullptr;
};

// Answers the lookups by handle and by device and channel through a FixtureLines, with lines and no
// data; a test derives from it to count calls or answer one more lookup.
class ForwardingLines : public diagrams::DiagramLines {
public:
    explicit ForwardingLines(FixtureLines& lines) : base(lines) {}

    measuring::line::TDLine* FindALineByHandle(std::int32_t handle) override {
        return base.FindALineByHandle(handle);
    }
    measuring::line::TDLine* FindALineByDeviceAndChannel(std::int32_t device, std::int32_t channel) override {
        return base.FindALineByDeviceAndChannel(device, channel);
    }
    bool HasLines() override { return true; }
    bool HasDatas() override { return false; }

    FixtureLines& base;
};

}  // namespace diagrams_test
