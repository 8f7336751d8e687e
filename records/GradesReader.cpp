/*
 * Reads the file in 64 KiB pieces only when the splitter has no line ready; whole lines become
 * records, pieces of over-long lines become name-only text.
 */
#include "GradesReader.h"

#include "records/GradesFileLocation.h"
#include "records/RecordFormat.h"
#include "runtime/files/DrivePath.h"

namespace records {

GradesReader::GradesReader(const QString& programPath)
    : m_file(runtime::resolveDrivePath(programPath, driveA), gradesFileContents)
{
}

std::optional<GradeRecord> GradesReader::next()
{
    for (;;) {
        if (const auto line = m_lines.nextLine())
            return line->whole ? parseRecordLine(line->bytes)
                               : lineAsText(line->bytes, line->startsLine);
        if (m_atEnd)
            return std::nullopt;
        char piece[1 << 16];
        const qsizetype size = m_file.read(piece, sizeof piece);
        // A zero-size read ends the file; finish() lets the splitter hand on the trailing bytes
        // before none is returned.
        m_atEnd = size == 0;
        if (m_atEnd)
            m_lines.finish();
        else
            m_lines.feed(QByteArrayView(piece, size));
    }
}

} // namespace records
