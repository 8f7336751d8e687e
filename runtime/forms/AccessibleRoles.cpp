/*
 * Gives Announcement widgets a notification role named by their current text and Window widgets a
 * window role, through one factory added to Qt's accessibility; for any other object it returns
 * null, leaving Qt's own interfaces in place.
 */
#include "AccessibleRoles.h"

#include "runtime/forms/Announcement.h"
#include "runtime/forms/Window.h"

#include <QAccessibleWidget>

namespace runtime {

namespace {

class AnnouncementAccessible : public QAccessibleWidget {
public:
    explicit AnnouncementAccessible(Announcement* announcement)
        : QAccessibleWidget(announcement, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        // Other texts, such as a description, come from the widget as usual.
        if (kind == QAccessible::Name)
            return static_cast<Announcement*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* accessibleRole(const QString&, QObject* object)
{
    if (auto* announcement = qobject_cast<Announcement*>(object))
        return new AnnouncementAccessible(announcement);
    if (auto* window = qobject_cast<Window*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    // A second call returns at once, so the factory is added only once.
    static bool installed = false;
    if (installed)
        return;
    QAccessible::installFactory(accessibleRole);
    installed = true;
}

} // namespace runtime
