#pragma once

// One global instance per window class, created the first time it is referred to. Showing a
// window loads it from its definition if needed and returns at once; unloading destroys it with
// its controls, so the next show starts from the design again.

#include <QList>
#include <QMetaObject>

namespace runtime {

class Window;

Window* loadedWindow(const QMetaObject& form);
void adoptWindow(Window* window);
void unloadWindow(const QMetaObject& form);
QList<Window*> loadedWindows();

template <typename Form>
Form& instance()
{
    if (Window* window = loadedWindow(Form::staticMetaObject))
        return *static_cast<Form*>(window);
    auto* form = new Form;
    adoptWindow(form);
    return *form;
}

template <typename Form>
void show()
{
    instance<Form>().show();
}

template <typename Form>
void unload()
{
    unloadWindow(Form::staticMetaObject);
}

template <typename Form>
bool isLoaded()
{
    return loadedWindow(Form::staticMetaObject) != nullptr;
}

// Unloads every loaded window.
void unloadAllWindows();

// Closes every window and ends the event loop: no further events run.
void endProgram();

} // namespace runtime
