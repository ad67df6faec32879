/*
 * Cuts numbered fields out of ";"-separated lines and turns them into text or numbers. Every
 * search ends in indexIn, which counts from 0 and ignores what lies behind the first NUL; the
 * public functions add 1, so its -1 becomes their 0. Taking a field runs from FindeStellen, which
 * finds the enclosing separators, through rtString, which copies the span, to the optional
 * blanking of the line and the clean-up of the copy. The numeric variants pass that cleaned text
 * to toFieldValue.
 */
#include "foundation/util/text_fields.h"

#include "foundation/time/markers.h"

#include <algorithm>
#include <cmath>

namespace foundation::util {

namespace {

// The text ends at its first NUL.
template <FieldText S>
int usedLength(const S& text) {
    const auto nul = text.indexOf(FieldChar<S>('\0'));
    return static_cast<int>(nul < 0 ? text.size() : nul);
}

// 0-based index of sub at or behind from within the used text, or -1.
template <FieldText S>
int indexIn(const S& sub, const S& text, int from) {
    if (sub.isEmpty()) {
        return -1;
    }
    const auto index = text.indexOf(sub, from);
    // The hit must end before the first NUL. Later hits would end even further behind, so one
    // check settles the search; a sub that contains a NUL is never found.
    if (index < 0 || index + sub.size() > usedLength(text)) {
        return -1;
    }
    return static_cast<int>(index);
}

template <FieldText S>
S single(FieldChar<S> c) {
    return S(1, c);
}

template <FieldText S>
double toFieldValue(const S& field) {
    const S trimmed = field.trimmed();
    if (trimmed.isEmpty()) {
        return time::kNoValue;
    }
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    return ok && std::isfinite(value) ? value : time::kNoNumber;
}

}  // namespace

template <FieldText S>
int SearchBlock(const std::type_identity_t<S>& sub, const S& text) {
    return indexIn(sub, text, 0) + 1;
}

template <FieldText S>
int FindNthPosition(int n, const std::type_identity_t<S>& sub, const S& text) {
    int from = 0;
    int index = -1;
    for (int i = 0; i < n; ++i) {
        index = indexIn(sub, text, from);
        if (index < 0) {
            return 0;
        }
        // Stepping over the whole hit keeps occurrences from overlapping: "aaa" holds "aa" once.
        // With n below 1 the loop never runs and index stays -1, giving 0.
        from = index + static_cast<int>(sub.size());
    }
    return index + 1;
}

template <FieldText S>
int FindNthPositionChar(int n, FieldChar<S> c, const S& text) {
    return FindNthPosition<S>(n, single<S>(c), text);
}

template <FieldText S>
int finde1Stelle(FieldChar<S> c, int n, const S& text) {
    return FindNthPositionChar(n, c, text);
}

template <FieldText S>
int CountInBlock(const std::type_identity_t<S>& sub, const S& text, int limit) {
    int count = 0;
    int index = indexIn(sub, text, 0);
    // The limit itself is excluded: in "a;b;c" with limit 4 the ";" at position 2 counts, the one
    // at 4 does not.
    while (index >= 0 && index + 1 < limit) {
        ++count;
        index = indexIn(sub, text, index + static_cast<int>(sub.size()));
    }
    return count;
}

template <FieldText S>
void FindeStellen(int& start, int& end, FieldChar<S> c, const S& text, int n) {
    start = FindNthPositionChar(n, c, text);
    end = 0;
    if (start > 0) {
        end = FindNthPositionChar(n + 1, c, text);
        if (end == 0) {
            // The last field has no closing separator: "a;b;c" with n = 2 gives start 4 and end 5.
            end = usedLength(text);
        }
    }
}

template <FieldText S>
S rtString(int from, int to, const S& text) {
    // A 1-based position equals the 0-based index of the character behind it, so from needs no
    // shift: from 2 to 4 in "a;b;c" yields "b;".
    const int first = std::max(from, 0);
    const int last = std::min(to, usedLength(text));
    return last > first ? text.mid(first, last - first) : S();
}

template <FieldText S>
void Fillwith(FieldChar<S> c, int n, S& text) {
    const int count = std::min(n, usedLength(text));
    for (int i = 0; i < count; ++i) {
        text[i] = c;
    }
}

template <FieldText S>
void fuellebis(int n, S& text) {
    if (n <= 0) {
        return;
    }
    const int length = usedLength(text);
    // Stopping at n - 1 keeps the separator at n, so "a;b;c" with n = 4 becomes "   ;c" and the
    // field behind moves up to number 1. With n equal to the length, the last character is blanked
    // too.
    Fillwith<S>(FieldChar<S>(' '), n < length ? n - 1 : length, text);
}

template <FieldText S>
S FindReturnAndDelete(int n, S& text, bool blankUsed) {
    if (n < 1) {
        return S();
    }
    int start = 0;
    int end = 0;
    FindeStellen<S>(start, end, FieldChar<S>(';'), text, n);
    if (start == 0) {
        return S();
    }
    // The field runs up to and with the next ";", which the clean-up below removes again.
    S field = rtString(start, end, text);
    // Blanking comes after the copy above, since it overwrites the field in the line. A missing
    // field has returned earlier and leaves the line unchanged.
    if (blankUsed) {
        fuellebis(end, text);
    }
    field.removeIf([](FieldChar<S> c) { return c == FieldChar<S>('"') || c == FieldChar<S>(';'); });
    field.replace(FieldChar<S>(','), FieldChar<S>('.'));
    return field;
}

template <FieldText S>
double DoubleFindReturnAndDelete(int n, S& text, bool blankUsed) {
    return toFieldValue(FindReturnAndDelete(n, text, blankUsed));
}

template <FieldText S>
double DoubleFindReturnAndDeleteRetST(int n, S& text, bool blankUsed, S& fieldText, int maxLength) {
    const S field = FindReturnAndDelete(n, text, blankUsed);
    fieldText = field.left(std::max(maxLength, 0));
    // The number comes from the uncut field: "12.5" with maxLength 2 hands out "12" but returns
    // 12.5.
    return toFieldValue(field);
}

template <FieldText S>
void separateToStrings(FieldChar<S> separator, S& text, S& first, S& rest, int firstMax, int restMax) {
    const int length = usedLength(text);
    const int index = indexIn(single<S>(separator), text, 0);
    S whole;
    if (index < 0) {
        first = text.left(length);
    } else {
        first = text.left(index);
        // Copied before text is overwritten below; it stays empty without a separator, which ends
        // a caller's loop over the parts. For "ab;cd" index is 2 and 5 - 2 - 1 = 2 characters
        // remain.
        whole = text.mid(index + 1, length - index - 1);
    }
    first.truncate(std::max(firstMax, 0));
    rest = whole.left(std::max(restMax, 0));
    text = whole;
}

#define VRG_FIELD_TEXT_FUNCTIONS(S)                                            \
    template int SearchBlock<S>(const S&, const S&);                           \
    template int FindNthPosition<S>(int, const S&, const S&);                  \
    template int FindNthPositionChar<S>(int, FieldChar<S>, const S&);          \
    template int finde1Stelle<S>(FieldChar<S>, int, const S&);                 \
    template int CountInBlock<S>(const S&, const S&, int);                     \
    template void FindeStellen<S>(int&, int&, FieldChar<S>, const S&, int);    \
    template S rtString<S>(int, int, const S&);                                \
    template void Fillwith<S>(FieldChar<S>, int, S&);                          \
    template void fuellebis<S>(int, S&);                                       \
    template S FindReturnAndDelete<S>(int, S&, bool);                          \
    template double DoubleFindReturnAndDelete<S>(int, S&, bool);               \
    template double DoubleFindReturnAndDeleteRetST<S>(int, S&, bool, S&, int); \
    template void separateToStrings<S>(FieldChar<S>, S&, S&, S&, int, int);

// The template bodies are visible only here, so other sources can link only to the types
// instantiated in these lines.
VRG_FIELD_TEXT_FUNCTIONS(QByteArray)
VRG_FIELD_TEXT_FUNCTIONS(QString)

#undef VRG_FIELD_TEXT_FUNCTIONS

}  // namespace foundation::util
