#pragma once

// One grade record as one line of the grades file: "name","letter" followed by CR LF.
//
// The writer stores the name between the quotes unchanged, except that a CR or LF in it (a
// pasted line break) becomes a space, since it would end the line, and so does a NUL character,
// since a line holding one is never a record (below). So a name may hold quotes and
// commas; the reader therefore splits at the last "," of the line that leaves the closing quote
// after it. A line is a record only when it has that shape: a quote, the name, ",", the
// letter, a closing quote. Any other line is never dropped: it reads as a record whose name is
// the whole line and whose letter is empty. So a line cut short, such as `"Alice","` (its
// letter and closing quote lost), is kept whole as the name `"Alice","`, and it never reaches
// into the lines after it. A line holding a NUL byte is never a record, whatever its shape: a
// power cut can leave the part of a file written after its last sync as NUL bytes, so such a
// line, even `"` NULs `","A"`, is what is left of a record, never a student's grade.

#include "records/GradeRecord.h"

#include <QByteArray>
#include <QByteArrayView>

namespace records {

QByteArray encodeRecord(const GradeRecord& record);

// One line's bytes, without its line end, decoded (see LineDecoder.h) and split as above.
GradeRecord parseRecordLine(QByteArrayView line);

// A piece of a line too long for any record, decoded on its own and kept whole as the name, no
// letter. Only the line's first piece can begin with the byte-order mark an editor put there;
// a mark at the start of a later piece is a character of the line, and is kept.
GradeRecord lineAsText(QByteArrayView piece, bool startsLine);

} // namespace records
