#include "VisibleFocusStyle.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

namespace runtime {

namespace {

// The control the keys reach in its window: focused now, or as soon as the window is active.
bool holdsFocus(const QStyleOption* option, const QWidget* widget)
{
    if (!(option->state & QStyle::State_Enabled))
        return false;
    if (option->state & QStyle::State_HasFocus)
        return true;
    return widget && widget->window()->focusWidget() == widget;
}

void drawRing(QPainter* painter, const QRect& rect)
{
    const int width = VisibleFocusStyle::ringWidth;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QColor color = VisibleFocusStyle::ringColor;
    painter->fillRect(rect.x(), rect.y(), rect.width(), width, color);
    painter->fillRect(rect.x(), rect.bottom() - width + 1, rect.width(), width, color);
    painter->fillRect(rect.x(), rect.y(), width, rect.height(), color);
    painter->fillRect(rect.right() - width + 1, rect.y(), width, rect.height(), color);
    painter->restore();
}

} // namespace

VisibleFocusStyle::VisibleFocusStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

// A text box draws its panel first and its text over it.
void VisibleFocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const
{
    // The ring stands for the style's own focus frame, which would be drawn inside it.
    if (element == PE_FrameFocusRect && widget && holdsFocus(option, widget))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_PanelLineEdit && holdsFocus(option, widget))
        drawRing(painter, option->rect);
}

// A button draws its bevel first and its caption over it.
void VisibleFocusStyle::drawControl(ControlElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButtonBevel && holdsFocus(option, widget))
        drawRing(painter, option->rect);
}

} // namespace runtime
