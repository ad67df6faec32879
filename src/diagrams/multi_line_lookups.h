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

private:
    measuring::list::tMultiLine& list_;
};

}  // namespace diagrams
