/*
 * Passes the diagrams' line searches and measurement control straight on to one tMultiLine,
 * holding no state but the reference, so that list alone decides every result.
 */
#pragma once
// The diagrams' line lookups answered by the program's line list (`tMultiLine`). The program entry
// plugs one into services().lines. Main thread only, like the list's raw-pointer lookups.

#include "diagrams/services.h"
#include "measuring/list/multi_line.h"

namespace diagrams {

class MultiLineLookups final : public DiagramLines {
public:
    explicit MultiLineLookups(measuring::list::tMultiLine& list = measuring::list::MultiLine())
        : list_(list) {}

    TDLine* FindALineByHandle(std::int32_t handle) override { return list_.FindALineByHandle(handle); }
    TDLine* FindALineByDeviceAndChannel(std::int32_t device, std::int32_t channel) override {
        return list_.FindALineByDeviceAndChannel(device, channel);
    }
    bool HasLines() override { return list_.HasLines(); }
    bool HasDatas() override { return list_.HasDatas(); }
    TDLine* FindALineByGXXMXX(const QString& text) override { return list_.FindALineByGXXMXX(text); }
    // The pointers come in snapshot order and own nothing, so a caller must not use one after its
    // line is destroyed.
    std::vector<TDLine*> allLines() override {
        std::vector<TDLine*> lines;
        for (const auto& line : list_.snapshot())
            lines.push_back(line.get());
        return lines;
    }
    // Only reports: StartMessung below forwards without asking it, so a caller that depends on the
    // answer must ask first.
    bool canStartMessung() override { return list_.canStartMessung(); }
    void StartMessung() override { list_.StartMessung(); }
    void BeendeMessung() override { list_.BeendeMessung(); }
    void BeforeCycle() override { list_.BeforeCycle(); }
    void AfterCycle() override { list_.AfterCycle(); }
    void SetOnAllAdded(std::function<void()> handler) override { list_.SetOnAllAdded(std::move(handler)); }

private:
    // Not owned; the list must outlive this object.
    measuring::list::tMultiLine& list_;
};

}  // namespace diagrams
