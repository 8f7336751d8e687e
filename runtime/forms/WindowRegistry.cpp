#include "WindowRegistry.h"

#include "runtime/forms/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <unordered_map>

namespace runtime {

namespace {

std::unordered_map<std::type_index, Window*>& windows()
{
    static std::unordered_map<std::type_index, Window*> loaded;
    return loaded;
}

// No window handles its own closing: the frame's close button simply unloads it, and the
// program ends when the last window is gone.
class UnloadOnClose : public QObject {
public:
    explicit UnloadOnClose(std::type_index form, QObject* window) : QObject(window), m_form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && loadedWindow(m_form) == watched)
            unloadWindow(m_form);
        return false;
    }

private:
    std::type_index m_form;
};

} // namespace

Window* loadedWindow(std::type_index form)
{
    const auto found = windows().find(form);
    return found == windows().end() ? nullptr : found->second;
}

void adoptWindow(std::type_index form, Window* window)
{
    window->installEventFilter(new UnloadOnClose(form, window));
    windows().insert_or_assign(form, window);
}

void unloadWindow(std::type_index form)
{
    const auto found = windows().find(form);
    if (found == windows().end())
        return;
    Window* window = found->second;
    windows().erase(found);
    window->hide();
    // Deleted once the running handler has returned: a handler may unload its own window.
    window->deleteLater();
}

void unloadAllWindows()
{
    while (!windows().empty())
        unloadWindow(windows().begin()->first);
}

void endProgram()
{
    unloadAllWindows();
    QCoreApplication::exit(0);
}

} // namespace runtime
