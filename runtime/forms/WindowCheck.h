#pragma once

// Checks a window definition as a whole before anything is built from it, so that a mistake
// in a table fails the window's build at once, the same way in every build type, with a
// message naming the window and the control: a control placed in a frame the window does not
// have, two controls of one name, a label naming a control that is not beside it (a screen
// reader would not hear it), two controls with one tab index.

#include "runtime/forms/WindowDefinition.h"

namespace runtime {

// Raises the first mistake found; does nothing for a sound definition.
void checkWindowDefinition(const WindowDefinition& definition);

// A control's name as messages give it: "txtExam(1)" for an item of a control array.
QString describeControl(const ControlName& name);

} // namespace runtime
