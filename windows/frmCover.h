#pragma once

// The start window: the title and a photograph for four seconds, then the main menu.

#include "runtime/forms/Window.h"

class frmCover : public runtime::Window {
    Q_OBJECT

public:
    frmCover();

    // Read before the window is built, so that its photograph is decoded while the program
    // connects to the display.
    static const runtime::WindowDefinition& definition();

private:
    void timer1Tick();
};
