#pragma once

// The base of every window: built from its definition, its controls found by name (and index,
// for control arrays), and handlers connected so that an error leaving one is reported rather
// than ending the program. Closing a window by its frame unloads it.

#include "Handler.h"
#include "WindowDefinition.h"

#include <QAbstractButton>
#include <QHash>
#include <QTimer>
#include <QWidget>

namespace runtime {

class Window : public QWidget {
    Q_OBJECT

public:
    explicit Window(const WindowDefinition& definition);

    template <typename Control = QWidget>
    Control* control(const QString& name, int index = -1) const
    {
        return qobject_cast<Control*>(m_controls.value({name, index}));
    }

protected:
    template <typename Form>
    void onClick(const QString& buttonName, void (Form::*handler)())
    {
        auto* form = static_cast<Form*>(this);
        connect(control<QAbstractButton>(buttonName), &QAbstractButton::clicked, this,
                [form, handler] { runHandler([&] { (form->*handler)(); }); });
    }

    template <typename Form>
    void onTick(const QString& timerName, void (Form::*handler)())
    {
        auto* form = static_cast<Form*>(this);
        connect(control<QTimer>(timerName), &QTimer::timeout, this,
                [form, handler] { runHandler([&] { (form->*handler)(); }); });
    }

    void closeEvent(QCloseEvent* event) override;

private:
    QHash<std::pair<QString, int>, QObject*> m_controls;
};

} // namespace runtime
