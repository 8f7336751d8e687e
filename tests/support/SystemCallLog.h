#pragma once

// Watches the system-call table (runtime/files/SystemCalls.h) for as long as it lives: every
// write and sync made meanwhile, in order, with the folder each folder sync was for. The calls
// still go to the system, except that a folder sync can be made to fail.

#include "runtime/files/SystemCalls.h"

#include <QString>
#include <QStringList>

class SystemCallLog {
public:
    // With `folderSyncError` other than 0, every folder sync fails with that errno.
    explicit SystemCallLog(int folderSyncError = 0);
    ~SystemCallLog();
    SystemCallLog(const SystemCallLog&) = delete;
    SystemCallLog& operator=(const SystemCallLog&) = delete;

    // "write", "sync file" and folderSync(folder), in the order made.
    QStringList calls() const;

    // How a folder sync of `folder` reads in calls().
    static QString folderSync(const QString& folder);

private:
    runtime::SystemCalls m_saved;
};
