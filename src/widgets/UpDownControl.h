#pragma once
// A spin control on its own: two stacked arrow buttons stepping a whole
// number within a range, for a value shown in a separate box.
#include <QWidget>

class QToolButton;

namespace quillet {

class UpDownControl final : public QWidget {
    Q_OBJECT
public:
    UpDownControl(int minimum, int maximum, QWidget* parent = nullptr);

    int value() const { return m_value; }
    // Limited to the range; valueChanged only when the value moves.
    void setValue(int value);
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void valueChanged(int value);

private:
    int m_minimum;
    int m_maximum;
    int m_value;
    QToolButton* m_up;
    QToolButton* m_down;
};

} // namespace quillet
