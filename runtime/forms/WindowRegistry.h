#pragma once

// One global instance per window class, created the first time it is referred to. Showing a
// window loads it from its definition if needed and returns at once; unloading destroys it with
// its controls, so the next show starts from the design again. Closing a window by its frame
// unloads it too. Instances are keyed on the C++ type, so every window class has its own.

#include <typeindex>

namespace runtime {

class Window;

Window* loadedWindow(std::type_index form);
void adoptWindow(std::type_index form, Window* window);
void unloadWindow(std::type_index form);

template <typename Form>
Form& instance()
{
    if (Window* window = loadedWindow(typeid(Form)))
        return *static_cast<Form*>(window);
    auto* form = new Form;
    adoptWindow(typeid(Form), form);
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
    unloadWindow(typeid(Form));
}

// Unloads every loaded window.
void unloadAllWindows();

// Closes every window and ends the event loop: no further events run.
void endProgram();

} // namespace runtime
