/*
 * Keeps at most one loaded window per window class in a function-local table keyed by its
 * QMetaObject. Unloading removes the entry, hides the window and schedules its deletion.
 */
#include "WindowRegistry.h"

#include "Window.h"

#include <QCoreApplication>
#include <QHash>

namespace runtime {

namespace {

QHash<const QMetaObject*, Window*>& windows()
{
    static QHash<const QMetaObject*, Window*> loaded;
    return loaded;
}

} // namespace

Window* loadedWindow(const QMetaObject& form)
{
    return windows().value(&form);
}

void adoptWindow(Window* window)
{
    windows().insert(window->metaObject(), window);
}

void unloadWindow(const QMetaObject& form)
{
    // The entry is removed at once, so instance() builds a fresh window even before the old one is
    // deleted.
    Window* window = windows().take(&form);
    if (!window)
        return;
    window->hide();
    // Deleted once the running handler has returned: a handler may unload its own window.
    window->deleteLater();
}

QList<Window*> loadedWindows()
{
    return windows().values();
}

void unloadAllWindows()
{
    // Iterates over a copied list, because unloadWindow removes entries from the table.
    for (Window* window : loadedWindows())
        unloadWindow(*window->metaObject());
}

void endProgram()
{
    unloadAllWindows();
    QCoreApplication::exit(0);
}

} // namespace runtime
