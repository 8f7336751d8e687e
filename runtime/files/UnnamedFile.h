#pragma once

// A temporary file that is never visible under a name: made in the temporary folder with no
// name at all (or, on a file system that cannot, named and removed at once), readable and
// writable by its owner alone. It goes when it is closed, and with it when the program ends in
// any way, killed included, so nothing is ever left behind.

#include <QFile>
#include <QString>

namespace runtime {

class UnnamedFile {
public:
    // Raises an error, worded for `purpose` (what the caller could not do: "Cannot print the
    // document"), when the file cannot be made.
    explicit UnnamedFile(const QString& purpose);

    QFile& file() { return m_file; }
    // A path by which this process can open the file again while it is open (through /proc).
    QString path() const;

private:
    QFile m_file;
};

} // namespace runtime
