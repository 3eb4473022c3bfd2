/*
 * Steps a whole number within [minimum, maximum] from two arrow buttons and, once takeKeysFrom is
 * called, from the keys of a separate box. Button clicks and keys both go through setValue, which
 * clamps the value and emits valueChanged only when it moves. Keys reach the control through an
 * event filter on the box. The value starts at the minimum.
 */
#include "widgets/UpDownControl.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace quillet {

UpDownControl::UpDownControl(int minimum, int maximum, QWidget* parent)
    : QWidget(parent)
    , m_minimum(minimum)
    , m_maximum(std::max(minimum, maximum))
    , m_value(minimum)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The same setup serves both buttons; they differ only in arrow and step, +1 for up and -1 for
    // down.
    for (auto [button, arrow, step] :
        { std::tuple { m_up, Qt::UpArrow, 1 }, std::tuple { m_down, Qt::DownArrow, -1 } }) {
        button->setArrowType(arrow);
        // Auto-repeat makes a held button emit clicked repeatedly, each click stepping once.
        button->setAutoRepeat(true);
        button->setFixedSize(18, 11);
        // The box beside takes the keys instead (takeKeysFrom).
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, step = step] { setValue(m_value + step); });
        layout->addWidget(button);
    }
    m_up->setObjectName(QStringLiteral("countUp"));
    m_down->setObjectName(QStringLiteral("countDown"));
    m_up->setAccessibleName(tr("Increase"));
    m_down->setAccessibleName(tr("Decrease"));
}

void UpDownControl::setValue(int value)
{
    // Clamping first means clicks at a limit change nothing and emit nothing; at maximum 10,
    // setValue(11) leaves 10 and stays silent.
    value = std::clamp(value, m_minimum, m_maximum);
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged(m_value);
}

void UpDownControl::takeKeysFrom(QWidget* box)
{
    // Only one box is watched at a time; the filter on an earlier box is removed before the new
    // one is taken.
    if (m_box)
        m_box->removeEventFilter(this);
    m_box = box;
    box->installEventFilter(this);
    // The buttons refuse focus, so the box must accept it for its keys to arrive at all.
    box->setFocusPolicy(Qt::StrongFocus);
    box->setAccessibleDescription(
        tr("Use the Up and Down arrow keys to change the value, Page Up and Page Down to change it by %1; "
           "from %2 to %3.")
            .arg(kPageStep)
            .arg(m_minimum)
            .arg(m_maximum));
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_box || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys with Shift, Control or Alt pass on to the box untouched; the keypad modifier alone is
    // allowed, so keypad arrows still step.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return QWidget::eventFilter(watched, event);
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Up:
        step = 1;
        break;
    case Qt::Key_Down:
        step = -1;
        break;
    case Qt::Key_PageUp:
        step = kPageStep;
        break;
    case Qt::Key_PageDown:
        step = -kPageStep;
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    // Kept within the range, as the arrows keep it.
    setValue(m_value + step);
    // Returning true consumes the key, so the box does not also act on it, for example by moving
    // its cursor.
    return true;
}

} // namespace quillet
