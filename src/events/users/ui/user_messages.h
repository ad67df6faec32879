#pragma once
// The messages of the account results (user_verwaltung.h result codes) as the user windows show
// them: an error with OK and a beep, except the logon answers 8, 9 and 12.

#include <QString>

#include <cstdint>

namespace events::users {

// The text of a result code; empty for a code that has no message (0, 3).
QString accountResultText(std::uint8_t code);

// Shows the message of a result code and answers the button that closed it (mr::OK, mr::Cancel);
// a code without message shows nothing and answers mr::None.
std::int16_t showAccountResult(std::uint8_t code);

}  // namespace events::users
