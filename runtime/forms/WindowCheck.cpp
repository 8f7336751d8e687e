/*
 * Checks a window definition in two passes. The first indexes every control by name and index, and
 * stops at a duplicate. The second uses that index to check frame containers, label targets and
 * tab indexes. Each mistake throws through raise, whose message begins with the window's name, so
 * only the first mistake found is reported.
 */
#include "WindowCheck.h"

#include "runtime/RuntimeError.h"

#include <QHash>

namespace runtime {

namespace {

using ControlKey = std::pair<QString, int>;

ControlKey keyOf(const ControlName& name)
{
    return {name.name, name.index};
}

[[noreturn]] void raise(const WindowDefinition& window, const QString& mistake)
{
    throw RuntimeError(QStringLiteral("The window %1 %2.").arg(window.name, mistake));
}

} // namespace

QString describeControl(const ControlName& name)
{
    // Any negative index gives the bare name; index 2 of "txtExam" gives "txtExam(2)".
    return name.index < 0 ? name.name : QStringLiteral("%1(%2)").arg(name.name).arg(name.index);
}

void checkWindowDefinition(const WindowDefinition& window)
{
    // The stored pointers point into window.controls, which this function never changes.
    QHash<ControlKey, const ControlDefinition*> controls;
    for (const ControlDefinition& control : window.controls) {
        // The lookup comes before the insert, so the later control of a duplicate pair is the one
        // reported.
        if (controls.contains(keyOf(control.name))) {
            raise(window,
                  QStringLiteral("has two controls named %1").arg(describeControl(control.name)));
        }
        controls.insert(keyOf(control.name), &control);
    }

    // Controls with a negative tab index take no part; the first holder of each index is kept so
    // that the message can name both.
    QHash<int, const ControlDefinition*> tabIndexes;
    for (const ControlDefinition& control : window.controls) {
        if (!control.container.isEmpty()) {
            // A container is looked up with index -1, so an item of a control array can never
            // serve as a frame.
            const ControlDefinition* frame = controls.value({control.container, -1});
            if (!frame || frame->kind != ControlKind::Frame) {
                raise(window, QStringLiteral("places %1 inside %2, which is not a frame of the "
                                             "window")
                                  .arg(describeControl(control.name), control.container));
            }
        }
        if (control.labelledControl) {
            const ControlDefinition* named = controls.value(keyOf(*control.labelledControl));
            // A label and the control it names must share a container, both empty when they sit on
            // the window itself; a labelFor on a control that is not a label also fails here.
            if (control.kind != ControlKind::Label || !named ||
                named->container != control.container) {
                raise(window, QStringLiteral("has the label %1 naming %2, which is not a control "
                                             "beside it")
                                  .arg(describeControl(control.name),
                                       describeControl(*control.labelledControl)));
            }
        }
        if (control.tabIndex >= 0) {
            if (const ControlDefinition* other = tabIndexes.value(control.tabIndex)) {
                raise(window,
                      QStringLiteral("gives the tab index %1 to both %2 and %3")
                          .arg(control.tabIndex)
                          .arg(describeControl(other->name), describeControl(control.name)));
            }
            tabIndexes.insert(control.tabIndex, &control);
        }
    }
}

} // namespace runtime
