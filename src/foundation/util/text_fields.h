#pragma once
// Fields of the ";"-separated text lines of instruments and table files, and the small searches they
// are built on. Positions are 1-based and 0 means "not found"; a text ends at its first NUL character,
// like the zero-terminated buffers these lines arrive in. None of these functions raises: a missing
// field gives an empty text or a marker value.
//
// Every function works on QByteArray (Windows-1252 bytes as received) and on QString alike; the type of
// the text argument chooses, and the other text arguments convert to it (SearchBlock(";", line)).

#include <QByteArray>
#include <QString>

#include <concepts>
#include <type_traits>

namespace foundation::util {

template <typename S>
concept FieldText = std::same_as<S, QByteArray> || std::same_as<S, QString>;

template <FieldText S>
using FieldChar = typename S::value_type;

// Position of sub in text, or 0 (also for an empty sub).
template <FieldText S>
int SearchBlock(const std::type_identity_t<S>& sub, const S& text);

// Position of the n-th occurrence of sub; each search starts behind the previous hit. 0 when there are
// fewer than n occurrences or n is below 1.
template <FieldText S>
int FindNthPosition(int n, const std::type_identity_t<S>& sub, const S& text);
template <FieldText S>
int FindNthPositionChar(int n, FieldChar<S> c, const S& text);
template <FieldText S>
int finde1Stelle(FieldChar<S> c, int n, const S& text);

// Number of occurrences of sub (counted as FindNthPosition finds them) that start before position limit.
template <FieldText S>
int CountInBlock(const std::type_identity_t<S>& sub, const S& text, int limit);

// start: position of the n-th c, 0 when missing. When found, end: position of the (n+1)-th c, or the
// length of the text when there is none; else end is 0.
template <FieldText S>
void FindeStellen(int& start, int& end, FieldChar<S> c, const S& text, int n);

// The to - from characters that follow position from (positions from + 1 to to).
template <FieldText S>
S rtString(int from, int to, const S& text);

// Overwrites the first min(n, length) characters with c.
template <FieldText S>
void Fillwith(FieldChar<S> c, int n, S& text);

// n = 0: nothing; n below the length: blanks positions 1 to n - 1; otherwise blanks the whole text.
template <FieldText S>
void fuellebis(int n, S& text);

// Field n (from 1) of a ";"-separated line: the text between the n-th and the (n+1)-th ";", or the end.
// Field 0, the text before the first ";", cannot be taken and comes back empty, as does a field n when
// the line holds fewer than n ";". Every double quote and ";" is removed from the field and every "," becomes
// ".". With blankUsed the line is blanked up to the end of that field.
template <FieldText S>
S FindReturnAndDelete(int n, S& text, bool blankUsed);

// The same field as a number: the marker kNoValue (1.7e308) when it is empty or only blanks, kNoNumber
// (1.7e307) when it is no number (foundation/time/markers.h).
template <FieldText S>
double DoubleFindReturnAndDelete(int n, S& text, bool blankUsed);
// The same, also handing out the field's text cut to maxLength characters.
template <FieldText S>
double DoubleFindReturnAndDeleteRetST(int n, S& text, bool blankUsed, S& fieldText, int maxLength = 255);

// first: the text before the first separator; rest: the text behind it; text keeps the rest. Without a
// separator first is the whole text and rest and text become empty. first and rest are cut to their
// lengths; text keeps the whole rest.
template <FieldText S>
void separateToStrings(FieldChar<S> separator, S& text, S& first, S& rest, int firstMax = 255,
                       int restMax = 255);

}  // namespace foundation::util
