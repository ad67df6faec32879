#pragma once
// Help topics by help context: the help buttons of the dialogs ask here. The program installs the
// viewer that opens the topic; without one a help request does nothing.

#include <cstdint>
#include <functional>

namespace foundation::dialogs {

using HelpViewer = std::function<void(std::int32_t context)>;

void setHelpViewer(HelpViewer viewer);
void ShowHelpTopic(std::int32_t context);

}  // namespace foundation::dialogs
