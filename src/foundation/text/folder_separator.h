#pragma once
// The trailing separator of a folder named in a setting. A trailing "\" written by an older setting
// counts as one; util::AddBackslash and util::DelBackslash (util/short_strings.h) handle the folders
// this program makes, which end in "/" only.

#include <QString>

namespace foundation::text {

// Removes one trailing "/" or "\".
inline QString DelBackslash(const QString& text) {
    return text.endsWith('/') || text.endsWith('\\') ? text.chopped(1) : text;
}

// Appends "/" unless the text ends with "/" or "\".
inline QString AddBackslash(const QString& text) {
    return text.endsWith('/') || text.endsWith('\\') ? text : text + '/';
}

}  // namespace foundation::text
