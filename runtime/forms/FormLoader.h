#pragma once

// Builds a window's widgets from its definition: fixed client size, caption, font, every
// control at its place, the tab order and the first focus; and what a screen reader needs:
// labels linked to the controls they name, pictures and frames described, and Return pressing
// the focused button. It must never change what is drawn for the sake of a screen reader.

#include "runtime/forms/WindowDefinition.h"

#include <QHash>
#include <QObject>
#include <QWidget>

namespace runtime {

QHash<std::pair<QString, int>, QObject*> loadForm(QWidget* window,
                                                  const WindowDefinition& definition);

// A colour given as 0x00BBGGRR, red in the low byte.
QColor colorFromBgr(quint32 bgr);

// The font every window uses; chosen so that all captions fit their controls.
QFont windowFont();

} // namespace runtime
