/*
 * Maps the errno values users meet most to fixed wording, and any other to the system's own
 * message with its first letter lowered, so that it reads on after a colon.
 */
#include "SystemReason.h"

#include <cerrno>
#include <cstring>

namespace runtime {

QString systemReason(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return QStringLiteral("it does not exist");
    case ENOTDIR:
        return QStringLiteral("a part of the path is not a folder");
    case EACCES:
    // Both are worded alike, as the user can act on either the same way.
    case EPERM:
        return QStringLiteral("permission denied");
    case EROFS:
        return QStringLiteral("the disk is write-protected");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case EFBIG:
        return QStringLiteral("the file has grown too large");
    case EIO:
        return QStringLiteral("the disk could not be read or written");
    case EISDIR:
        return QStringLiteral("it is a folder");
    case ENAMETOOLONG:
        return QStringLiteral("the path or a name in it is too long");
    // On Linux EAGAIN has the same value as EWOULDBLOCK, so it gets this wording too.
    case EWOULDBLOCK:
        return QStringLiteral("it is in use by another program");
    // strerror's text, for example "Bad file descriptor" becomes "bad file descriptor"; an empty
    // text stays empty.
    default: {
        QString reason = QString::fromLocal8Bit(std::strerror(errorNumber));
        if (!reason.isEmpty())
            reason[0] = reason[0].toLower();
        return reason;
    }
    }
}

} // namespace runtime
