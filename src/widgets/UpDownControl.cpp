#include "widgets/UpDownControl.h"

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
    for (auto [button, arrow, step] :
        { std::tuple { m_up, Qt::UpArrow, 1 }, std::tuple { m_down, Qt::DownArrow, -1 } }) {
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFixedSize(18, 11);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, step = step] { setValue(m_value + step); });
        layout->addWidget(button);
    }
    m_up->setObjectName(QStringLiteral("countUp"));
    m_down->setObjectName(QStringLiteral("countDown"));
}

void UpDownControl::setValue(int value)
{
    value = std::clamp(value, m_minimum, m_maximum);
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged(m_value);
}

} // namespace quillet
