#pragma once
// The settings of the user accounts, one reader per key (program INI file). The system-open period
// ([Zeit] System) and the locked start ([GWL] PWSaveStart) are cached settings of foundation.

#include <QByteArray>

#include <cstdint>

namespace events::users {

// [ADM] MAX (default 3): the highest number of administrators; 1 means that a new administrator
// demotes the others.
std::int16_t adminMax();

// [Password] Expire (default 90): days until a password expires; values below 10 count as 10.
std::int32_t passwordExpireDays();

// [Password] MasterHash: the tagged hash (password_hash.h, made for the name "Brannor") that the
// master account gets when the accounts start without a user file. The default is the hash of the
// password the master account has always had; the account starts expired, so that password must be
// changed at its first logon. A value that is no tagged hash counts as the default.
QByteArray masterPasswordHash();

}  // namespace events::users
