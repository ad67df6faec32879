#pragma once
// The program's own modal message box. Every message to the user goes through ShowMessageBox: a type
// icon, a caption and button captions from the text catalogue, so the box follows the chosen
// language.
//
//     if (ShowMessageBox(text, mt::Confirmation, mb::Yes | mb::No, false, 0) == mr::Yes) ...

#include "foundation/dialogs/my_form.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace foundation::dialogs {

// Dialog types.
namespace mt {
inline constexpr std::uint8_t Warning = 0;
inline constexpr std::uint8_t Error = 1;
inline constexpr std::uint8_t Information = 2;
inline constexpr std::uint8_t Confirmation = 3;
inline constexpr std::uint8_t Custom = 4;  // no icon, the program's name as caption
}  // namespace mt

// Button sets: bit b for button b.
namespace mb {
inline constexpr std::uint16_t Yes = 1 << 0;
inline constexpr std::uint16_t No = 1 << 1;
inline constexpr std::uint16_t OK = 1 << 2;
inline constexpr std::uint16_t Cancel = 1 << 3;
inline constexpr std::uint16_t Abort = 1 << 4;
inline constexpr std::uint16_t Retry = 1 << 5;
inline constexpr std::uint16_t Ignore = 1 << 6;
inline constexpr std::uint16_t All = 1 << 7;
inline constexpr std::uint16_t Help = 1 << 10;
}  // namespace mb

// Modal results.
namespace mr {
inline constexpr std::int16_t None = 0;
inline constexpr std::int16_t OK = 1;
inline constexpr std::int16_t Cancel = 2;
inline constexpr std::int16_t Abort = 3;
inline constexpr std::int16_t Retry = 4;
inline constexpr std::int16_t Ignore = 5;
inline constexpr std::int16_t Yes = 6;
inline constexpr std::int16_t No = 7;
inline constexpr std::int16_t All = 8;
}  // namespace mr

// The longest text a box shows; longer texts are cut here, not by the callers.
inline constexpr int kMaxMessageLength = 4096;

// One button of a box, in the order the box creates them.
struct DialogButton {
    int bit;
    std::int16_t modalResult;  // mr::None for help, which closes nothing
    int textId;
    const char* textName;
    const char* componentName;
    bool isDefault;  // Enter
    bool isCancel;   // Escape
};

// The buttons of a set with their default and cancel roles: yes and OK are default buttons, no and
// cancel cancel buttons, except that no is none when cancel is there too, and OK alone (without
// cancel) is also the cancel button. Bits 8 and 9 (no to all, yes to all) have no caption and are
// left out.
std::vector<DialogButton> dialogButtons(std::uint16_t buttons);

// Shows text in a modal box and returns the result of the button that closed it. beep sounds the
// system beep first; help is the help context of the help button.
std::int16_t ShowMessageBox(const QString& text, std::uint8_t type, std::uint16_t buttons, bool beep,
                            std::int32_t help);

// A caught exception as the user sees it: its class name, a line break and its message. A file that
// refused a write is said in the program's language instead: which file, why, and what to do.
QString exceptionText(const std::exception& error);
// Shows exceptionText in an error box with an OK button.
void ShowExceptionBox(const std::exception& error);

// A message box as a component: its properties, then Show.
class TMessagebox {
public:
    QString Inhalt;
    std::uint8_t MSGTyp = mt::Warning;
    std::uint16_t ButtonTyp = mb::OK;
    std::int16_t x = 0;  // x and y both 0: centred
    std::int16_t y = 0;
    std::int32_t Help = 0;

    // Every two characters backslash and "n" in Inhalt become a line break; then the box is shown,
    // at (x, y) when either is not 0, else centred.
    std::int16_t Show();
    // Setting it true shows the box (a trial while the form is designed).
    void setTest(bool value);
};

// The box centred, or with its left edge at x (when x >= 0) and its top at y (when y >= 0).
std::int16_t MessageDlg(const QString& text, std::uint8_t type, std::uint16_t buttons, std::int32_t help);
std::int16_t MessageDlgPos(const QString& text, std::uint8_t type, std::uint16_t buttons, std::int32_t help,
                           int x, int y);

// Shows the box and returns at once; the box goes when it is answered. For what an unattended program
// says: it goes on whether or not anybody answers.
void ShowMessageBoxWithoutWaiting(const QString& text, std::uint8_t type);

// The box, laid out and centred, not yet shown. Its result (QDialog::result) is the modal result.
std::unique_ptr<TMyForm> CreateMessageDialog(const QString& text, std::uint8_t type, std::uint16_t buttons);

// A box made by CreateMessageDialog says text from now on, laid out and centred again, also while it
// is shown: news that belongs to the open box goes into it instead of a box of its own.
void SetMessageDialogText(TMyForm* box, const QString& text);

}  // namespace foundation::dialogs
