#pragma once

// Runs an event handler. Handlers do their steps in order and catch nothing; an error that
// leaves one ends that handler only and is reported over the window it belongs to. Effects
// already made stay.
//
// A handler may come with another way on for one kind of error (the report of a missing
// printer offers to save the document as a PDF file instead): the report then offers it as its
// default button, and when the user takes it, that other handler runs, its errors reported the
// same way.

#include "runtime/RuntimeError.h"

#include <QString>
#include <functional>

class QWidget;

namespace runtime {

struct Offer {
    ErrorKind when;
    // The caption of the report's button that takes the offer, e.g. "Save as PDF…".
    QString caption;
    std::function<void()> handler;
};

void runHandler(QWidget* window, const std::function<void()>& handler,
                const Offer* offer = nullptr);

} // namespace runtime
