/*
 * Turns the one-byte result codes of the account operations into translated text and into a
 * message box. accountResultText() decides whether there is anything to say at all;
 * showAccountResult() then picks the icon, the buttons and the beep from the same code. A new
 * result code needs its text case first, because a code with empty text returns mr::None before
 * any box is chosen.
 */
#include "events/users/ui/user_messages.h"

#include "events/users/user_settings.h"
#include "events/users/user_verwaltung.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"

namespace events::users {

using foundation::text::GetText;
namespace mt = foundation::dialogs::mt;
namespace mb = foundation::dialogs::mb;
namespace mr = foundation::dialogs::mr;

QString accountResultText(std::uint8_t code) {
    switch (code) {
        case result::kUserExists:
            return GetText(1235, QStringLiteral("StResIniPass60"));
        case result::kConfirmationDiffers:
            return GetText(1160, QStringLiteral("StResINIPASSPAS57")) + QLatin1Char(' ') +
                   GetText(1161, QStringLiteral("StResINIPASSPAS58"));
        case result::kWrongPassword:
            return GetText(1440, QStringLiteral("StResPassPassWortSame"));
        case result::kEmptyPassword:
            return GetText(1157, QStringLiteral("StResINIPASSPAS44"));
        case result::kEmptyOrUnknownName:
            return GetText(1236, QStringLiteral("StResIniPass77"));
        case result::kTooManyUsers:
            return GetText(1234, QStringLiteral("StResIniPass54"));
        case result::kTooManyAdmins:
            // The limit is asked from adminMax() for each message, while tUserVerwaltung compares
            // against the value it took in its constructor.
            return GetText(1780, QStringLiteral("StResToManyAdmins")).arg(adminMax());
        case result::kPasswordTooShort:
            return GetText(1781, QStringLiteral("StResUserPwToShort"));
        case result::kWarnedLogon:
            return GetText(1421, QStringLiteral("StResPasswortexpiration1")) + QLatin1Char(' ') +
                   GetText(1422, QStringLiteral("StResPasswortexpiration2"));
        case result::kLocked:
            return GetText(1423, QStringLiteral("StResPasswortexpiration3"));
        case result::kPasswordExpired:
            return GetText(1782, QStringLiteral("StResUserPWNeedsChange")) + QStringLiteral("\r\n") +
                   GetText(1422, QStringLiteral("StResPasswortexpiration2"));
        default:
            return {};
    }
}

std::int16_t showAccountResult(std::uint8_t code) {
    const QString text = accountResultText(code);
    if (text.isEmpty())
        return mr::None;
    switch (code) {
        // ValidateUser() gives these two answers with the user still logged on, so the box informs
        // and offers a choice; the caller learns from mr::OK or mr::Cancel how to go on.
        case result::kWarnedLogon:
        case result::kPasswordExpired:
            return foundation::dialogs::ShowMessageBox(text, mt::Information, mb::OK | mb::Cancel, false, 0);
        // The logon was refused, so there is nothing to choose and OK is the only button.
        case result::kLocked:
            return foundation::dialogs::ShowMessageBox(text, mt::Error, mb::OK, false, 0);
        default:
            return foundation::dialogs::ShowMessageBox(text, mt::Error, mb::OK, true, 0);
    }
}

}  // namespace events::users
