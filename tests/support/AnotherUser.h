#pragma once

// A second user, for tests about what other users of a shared folder can do. Only root can act
// for another user, so only a test that runs as root makes use of one: it gives files to that
// user and runs steps as that user in a child process. The user is the system's overflow user
// (65534, "nobody" on Debian), who owns nothing, so no real account's files are touched. A test
// that runs as a normal user checks the same rules through things it can make itself.

#include <QString>
#include <functional>
#include <sys/types.h>

namespace anotherUser {

// True when the test runs as root and can therefore act for another user.
bool isAvailable();
uid_t id();

// Gives `path` (the link itself, when it is a link) to the other user; fails the test when it
// cannot.
void give(const QString& path);

// Runs `step` without root's power to read and write every file: as the other user in a child
// process when the test runs as root, else right here. Returns what `step` returned.
QString runWithoutRootPowers(const std::function<QString()>& step);

} // namespace anotherUser
