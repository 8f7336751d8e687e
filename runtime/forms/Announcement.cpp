#include "Announcement.h"

namespace runtime {

Announcement::Announcement(QWidget* window) : QWidget(window)
{
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void Announcement::announce(const QString& text)
{
    // A screen reader speaks a notification when it becomes showing; news that replaces news
    // still shown hides it first, so that it becomes showing again.
    withdraw();
    m_text = text;
    show();
}

void Announcement::withdraw()
{
    hide();
    m_text.clear();
}

} // namespace runtime
