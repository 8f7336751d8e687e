#pragma once

// The start window: the title and a photograph for four seconds, then the main menu.

#include "runtime/forms/Window.h"

class frmCover : public runtime::Window {
    Q_OBJECT

public:
    frmCover();

private:
    void timer1Tick();
};
