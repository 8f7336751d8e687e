#pragma once

// Short news for a screen reader, such as a result that appeared away from the focus: a
// control that draws nothing and takes no room, which screen readers meet as a notification.
// Showing it with a text makes a listening screen reader say that text at once; hiding it
// withdraws the text, so that nothing stale is read later. It is hidden until the first news,
// so nothing is said when its window opens.

#include <QWidget>

namespace runtime {

class Announcement : public QWidget {
    Q_OBJECT

public:
    explicit Announcement(QWidget* window);

    void announce(const QString& text);
    void withdraw();
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace runtime
