#pragma once
// Whether a stored column layout may be handed to a list's QHeaderView. Qt restores a header state
// trusting every count inside it: a damaged ".hed" record with a huge count makes it reserve gigabytes,
// and a huge section repeat count makes it append sections for half a minute. A layout is taken only
// when it is one that Qt 6 writes for a horizontal header of at most `columns` sections and that Qt
// reads back in full; anything else leaves the list on the standard layout.
//
// The state as QHeaderView::saveState writes it (QDataStream version Qt_5_0, big-endian):
//
//   int 0xFF, int 0 (marker and version)
//   int orientation, int sort order, int sort section, bool sort indicator shown
//   list of int visual indices, list of int logical indices   (each: quint32 count, the ints)
//   bit array of hidden sections                               (quint32 bit count, the bytes)
//   hash int -> int of hidden sections' sizes                  (quint32 count, key-value pairs)
//   int length, int section count
//   bool movable, clickable, highlighted, stretch last, cascading
//   int stretch sections, int contents sections, int default size, int minimum size
//   int alignment, int resize mode
//   list of sections                                           (quint32 count; ints size, repeat, mode)
//   then optionally: int precision, bool custom default size, int last section size, int sort clearable
//
// Pure logic over the bytes: it allocates nothing by any count it reads.

#include <QByteArray>

namespace measuring::lineselect {

// The longest state a header of that many sections writes.
qsizetype maxHeaderStateBytes(int columns);

// True when the state fits a horizontal header of `columns` sections (see above).
bool headerStateFits(const QByteArray& state, int columns);

}  // namespace measuring::lineselect
