#pragma once

// Helpers for tests that drive the real windows on the offscreen platform.

#include "runtime/forms/ErrorReport.h"
#include "runtime/forms/Window.h"

#include <QApplication>
#include <QStringList>

// Records reported errors instead of showing a message box, for as long as it lives. Without
// one (or a RealErrorBox), a reported error ends the test at once with its message.
// A report that offers a way on has it taken when `takeOffers` is set, else closed.
class ErrorRecorder {
public:
    explicit ErrorRecorder(bool takeOffers = false);
    ~ErrorRecorder();
    const QStringList& messages() const { return m_messages; }
    // The window each message was reported over.
    const QList<QWidget*>& windows() const { return m_windows; }
    // The caption of the button each message offered, empty where it offered none.
    const QStringList& offers() const { return m_offers; }

private:
    QStringList m_messages;
    QList<QWidget*> m_windows;
    QStringList m_offers;
    runtime::ErrorReporter m_previous;
};

// The program's own error box, for as long as it lives, for a test that looks at the box itself
// (and closes it).
class RealErrorBox {
public:
    RealErrorBox();
    ~RealErrorBox();

private:
    runtime::ErrorReporter m_previous;
};

// Unloads every window and lets the deferred deletions happen, so each test starts clean.
void unloadAndDestroyAllWindows();

// Lets unloaded windows be destroyed now rather than at the next turn of the event loop.
void destroyUnloadedWindows();

// The top-level windows a user would see.
QList<QWidget*> visibleWindows();

// Whether a window of class Form exists: loaded, or unloaded but not yet destroyed
// (destroyUnloadedWindows destroys those).
template <typename Form>
bool windowExists()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (dynamic_cast<Form*>(widget))
            return true;
    }
    return false;
}
