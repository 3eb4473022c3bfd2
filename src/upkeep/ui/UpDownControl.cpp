/*
 * Implements a bare up/down control holding one whole number clamped to a range. Both arrow
 * buttons, the Up and Down keys and the mouse wheel all go through setValue(), which clamps,
 * refreshes the arrows' enabled state and emits valueChanged only on a real change. The arrows
 * take no focus, so the control itself receives the keys.
 */
#include "upkeep/ui/UpDownControl.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace quillet {

UpDownControl::UpDownControl(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The lambda is used only inside the constructor, so capturing name by reference stays valid;
    // each click steps from the current m_value.
    auto arrow = [this, &name](Qt::ArrowType type, const char* suffix, int step) {
        auto* button = new QToolButton(this);
        button->setObjectName(name + QLatin1String(suffix));
        button->setArrowType(type);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(17, 11);
        connect(button, &QToolButton::clicked, this, [this, step] { setValue(m_value + step); });
        return button;
    };
    m_up = arrow(Qt::UpArrow, "Up", 1);
    m_down = arrow(Qt::DownArrow, "Down", -1);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    setFixedSize(17, 22);
    updateArrows();
}

// A maximum below the minimum becomes the minimum, for example (5, 2) gives the range 5 to 5.
void UpDownControl::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    // Re-clamps the current value to the new range and emits valueChanged if it had to move. The
    // arrows are refreshed afterwards too, because setValue returns early when the value is
    // unchanged.
    setValue(m_value);
    updateArrows();
}

void UpDownControl::setValue(int value)
{
    const int limited = std::clamp(value, m_minimum, m_maximum);
    // No signal and no arrow update when clamping leaves the value as it was, for example pressing
    // Up at the maximum.
    if (limited == m_value)
        return;
    m_value = limited;
    updateArrows();
    emit valueChanged(m_value);
}

void UpDownControl::updateArrows()
{
    m_up->setEnabled(m_value < m_maximum);
    m_down->setEnabled(m_value > m_minimum);
}

void UpDownControl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up)
        setValue(m_value + 1);
    else if (event->key() == Qt::Key_Down)
        setValue(m_value - 1);
    else
        QWidget::keyPressEvent(event);
}

void UpDownControl::wheelEvent(QWheelEvent* event)
{
    // One standard wheel notch is 120, so 240 gives two steps. Smaller deltas, as from a touchpad,
    // divide to 0 and are ignored; the event is still accepted, so it doesn't reach a parent.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        setValue(m_value + steps);
    event->accept();
}

} // namespace quillet
