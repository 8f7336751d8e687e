/*
 * Builds a window from its definition. The form loader creates the controls and returns the table
 * that control lookups search. An optional background colour is converted once and then filled
 * over each rectangle that needs painting. Announcements join the captions of the labels naming a
 * display with the display's text, and hand the result to one announcement object created with
 * this window. A failed lookup throws a runtime error naming the window and the control.
 */
#include "Window.h"

#include "runtime/RuntimeError.h"
#include "runtime/forms/FormLoader.h"
#include "runtime/forms/WindowCheck.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>

namespace runtime {

Window::Window(const WindowDefinition& definition)
    : m_name(definition.name), m_controls(loadForm(this, definition)),
      m_announcement(new Announcement(this))
{
    // Without a back colour, paintEvent draws nothing.
    if (definition.backColor)
        m_backColor = colorFromBgr(*definition.backColor);
}

void Window::announceChange(QLabel* display)
{
    QStringList words;
    // A display with no accessible interface is announced by its own text alone.
    if (const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(display)) {
        // The captions of the naming labels come before the display's text, so a label "Grade" and
        // a text "A" read as "Grade A".
        for (const auto& [caption, relation] : accessible->relations(QAccessible::Label))
            words.append(caption->text(QAccessible::Name));
    }
    words.append(display->text());
    m_announcement->announce(words.join(u' '));
}

void Window::withdrawAnnouncement()
{
    m_announcement->withdraw();
}

void Window::paintEvent(QPaintEvent* event)
{
    if (m_backColor)
        QPainter(this).fillRect(event->rect(), *m_backColor);
}

void Window::missingControl(const QString& name, int index, const char* kind) const
{
    throw RuntimeError(QStringLiteral("The window %1 has no control %2 of the kind %3.")
                           .arg(m_name, describeControl({name, index}), QString::fromLatin1(kind)));
}

} // namespace runtime
