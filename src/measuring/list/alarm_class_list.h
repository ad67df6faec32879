#pragma once
// The line list as the alarm-class dialog of the system tables reaches it
// (logger/tables/alarm_class_lines.h): each line's activity, designation and its three alarm-class
// flags, which the dialog changes on the line at once. Made over the lines there are when the dialog
// opens; main thread, which alone removes lines, while the (modal) dialog is open.

#include "logger/tables/alarm_class_lines.h"
#include "measuring/list/multi_line.h"

#include <memory>
#include <vector>

namespace measuring::list {

class AlarmClassList final : public logger::tables::AlarmClassLines {
public:
    explicit AlarmClassList(tMultiLine& list = MultiLine());
    ~AlarmClassList() override;

    int GetLineCount() const override { return static_cast<int>(lines_.size()); }
    logger::tables::AlarmClassLine* FindALineByNumber(int index) override;

private:
    std::vector<std::unique_ptr<logger::tables::AlarmClassLine>> lines_;
};

}  // namespace measuring::list
