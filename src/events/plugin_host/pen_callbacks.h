#pragma once
// The two callbacks the host hands its plug-ins: PenTranslate (a catalogue text in the current
// language) and PenFormat (a text template filled with the current alarm). Both may run on any
// thread: the catalogue has its own lock, and PenFormat reads the plug-in alarm data under pl_lock.

#include <QString>

#include <cstdint>

namespace events::plugin_host {

// Copies at most min(maxLength, 255) characters of the key's text into dest (256 bytes) and
// terminates it; "No StrRes found" for an unknown key.
void PenTranslate(std::int32_t maxLength, char* dest, const char* key);
// Points *text at the filled template (thread-local; valid until the thread's next call).
void PenFormat(std::int32_t maxLength, char** text);

// The formatting itself: trailing blanks and control characters removed, "%d%" -> begin,
// "%s%" -> message, padded or cut to maxLength (nothing for a negative maximum).
QString formatTemplate(const QString& text, const QString& begin, const QString& message,
                       std::int32_t maxLength);
// Replaces every occurrence of what; the replacement itself is never searched again, so
// formatting ends whatever the replacement holds.
QString myReplace(const QString& text, const QString& what, const QString& replacement);
// A floating day count as date and time in the user's regional short format.
QString dayCountText(double dayCount);

}  // namespace events::plugin_host
