#include "FormLoader.h"

#include "runtime/RuntimeError.h"
#include "runtime/forms/AccessibleRoles.h"
#include "runtime/forms/ReturnPressesButton.h"
#include "runtime/forms/WindowCheck.h"

#include <QFile>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace runtime {

namespace {

QRect pixelRect(const TwipsRect& place)
{
    return {pixels(place.left), pixels(place.top), pixels(place.width), pixels(place.height)};
}

// The part of a picture control that can ever be seen: the picture is shown at its own size
// from the control's top-left corner, and neither the control nor its window changes size.
// Within a frame the place is the frame's, so the window's edge is a bound that holds too.
QSize seenPictureSize(const WindowDefinition& window, const ControlDefinition& picture)
{
    const TwipsRect& place = picture.place;
    const QSize inWindow(pixels(window.clientWidth) - pixels(place.left),
                         pixels(window.clientHeight) - pixels(place.top));
    return QSize(pixels(place.width), pixels(place.height)).boundedTo(inWindow);
}

// Only the seen part of the picture is decoded and kept.
QImage seenPicture(const WindowDefinition& window, const ControlDefinition& picture)
{
    const QSize seen = seenPictureSize(window, picture);
    if (seen.isEmpty())
        return {};
    QFile file(picture.picture);
    if (!file.open(QIODevice::ReadOnly)) {
        throw RuntimeError(QStringLiteral("The picture %1 cannot be read: %2.")
                               .arg(picture.picture, file.errorString()));
    }
    QImageReader reader(&file);
    const QSize whole = reader.size();
    if (whole.isValid())
        reader.setClipRect(QRect(QPoint(0, 0), seen.boundedTo(whole)));
    QImage image = reader.read();
    if (image.isNull()) {
        throw RuntimeError(QStringLiteral("The picture %1 cannot be shown: %2.")
                               .arg(picture.picture, reader.errorString()));
    }
    return image;
}

QObject* createControl(const WindowDefinition& form, const ControlDefinition& definition,
                       QWidget* parent, ReturnPressesButton* returnPresses)
{
    switch (definition.kind) {
    case ControlKind::Button: {
        auto* button = new QPushButton(definition.text, parent);
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(returnPresses);
        return button;
    }
    case ControlKind::TextBox: {
        auto* box = new QLineEdit(definition.text, parent);
        // A box whose caret was never set reports a caret move just before its first focus;
        // screen readers then take the focus as already announced and stay silent about it.
        box->setCursorPosition(0);
        return box;
    }
    case ControlKind::Label: {
        auto* label = new QLabel(definition.text, parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (definition.fixedSingleBorder) {
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            label->setLineWidth(1);
            label->setAlignment(Qt::AlignCenter);
        }
        return label;
    }
    case ControlKind::Frame: {
        auto* frame = new QGroupBox(definition.text, parent);
        frame->setFocusPolicy(Qt::NoFocus);
        // A frame without a caption is still a named group to a screen reader.
        frame->setAccessibleName(definition.description);
        return frame;
    }
    case ControlKind::Picture: {
        auto* image = new QLabel(parent);
        // The picture at its own size from the top-left corner.
        image->setPixmap(QPixmap::fromImage(seenPicture(form, definition)));
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        image->setScaledContents(false);
        // The text alternative a screen reader reads for the picture.
        image->setAccessibleName(definition.description);
        image->setAccessibleDescription(definition.description);
        // A described picture takes the focus when nothing before it in the tab order does,
        // so that a screen reader reads its description as the window opens; a picture draws
        // no focus frame.
        if (!definition.description.isEmpty())
            image->setFocusPolicy(Qt::TabFocus);
        return image;
    }
    case ControlKind::Timer: {
        auto* timer = new QTimer(parent);
        timer->setInterval(definition.intervalMs);
        timer->start();
        return timer;
    }
    }
    return nullptr;
}

// QLabel::setBuddy gives the named control the label's caption as its accessible name and a
// labelled-by relation back to the label. Qt looks for such labels among the control's
// siblings only; the definition check has made sure that each label is beside its control.
void linkLabels(const std::vector<ControlDefinition>& definitions,
                const QHash<std::pair<QString, int>, QObject*>& controls)
{
    for (const ControlDefinition& definition : definitions) {
        if (!definition.labelledControl)
            continue;
        const ControlName& named = *definition.labelledControl;
        auto* label =
            qobject_cast<QLabel*>(controls.value({definition.name.name, definition.name.index}));
        auto* buddy = qobject_cast<QWidget*>(controls.value({named.name, named.index}));
        label->setBuddy(buddy);
    }
}

} // namespace

QColor colorFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QFont windowFont()
{
    // Liberation Sans at 10 pixels leaves every caption a margin inside its control; a wider
    // face such as DejaVu Sans would clip "Compute Grade" in its 81-pixel button.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(10);
    return font;
}

QHash<std::pair<QString, int>, QObject*> loadForm(QWidget* window, const WindowDefinition& form)
{
    checkWindowDefinition(form);
    // Before the window's first accessibility event, which would fix its role for good; a
    // window is built once the application object exists, as the roles need.
    installAccessibleRoles();
    window->setWindowTitle(form.caption);
    window->setFont(windowFont());
    window->setFixedSize(pixels(form.clientWidth), pixels(form.clientHeight));
    // The back colour is painted by the window itself (Window::paintEvent), not set in its
    // palette: a palette of its own gives every new window and each of its controls a new palette
    // key, and the style caches its button pictures under that key, so each load would add
    // pictures and cache keys that are never used again.

    QHash<std::pair<QString, int>, QObject*> controls;
    std::vector<std::pair<int, QWidget*>> focusOrder;
    auto* returnPresses = new ReturnPressesButton(window);
    // Frames first, so the controls they hold can be placed in them whatever the table's order.
    for (const ControlDefinition& definition : form.controls) {
        if (definition.kind == ControlKind::Frame) {
            controls.insert({definition.name.name, definition.name.index},
                            createControl(form, definition, window, returnPresses));
        }
    }
    for (const ControlDefinition& definition : form.controls) {
        const std::pair key{definition.name.name, definition.name.index};
        QObject* control = controls.value(key);
        if (!control) {
            QWidget* parent =
                definition.container.isEmpty()
                    ? window
                    : qobject_cast<QWidget*>(controls.value({definition.container, -1}));
            control = createControl(form, definition, parent, returnPresses);
            controls.insert(key, control);
        }
        control->setObjectName(definition.name.name);
        if (definition.name.index >= 0)
            control->setProperty("index", definition.name.index);
        if (auto* widget = qobject_cast<QWidget*>(control)) {
            widget->setGeometry(pixelRect(definition.place));
            if (widget->focusPolicy() != Qt::NoFocus && definition.kind != ControlKind::Label)
                focusOrder.emplace_back(definition.tabIndex, widget);
        }
    }

    linkLabels(form.controls, controls);

    std::sort(focusOrder.begin(), focusOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < focusOrder.size(); ++i)
        QWidget::setTabOrder(focusOrder[i - 1].second, focusOrder[i].second);
    if (!focusOrder.empty())
        focusOrder.front().second->setFocus();
    return controls;
}

} // namespace runtime
