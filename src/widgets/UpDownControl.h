#pragma once
// A spin control on its own: two stacked arrow buttons stepping a whole
// number within a range, for a value shown in a separate box.
#include <QWidget>

class QToolButton;

namespace quillet {

class UpDownControl final : public QWidget {
    Q_OBJECT
public:
    // Page Up and Page Down move the value this far.
    static constexpr int kPageStep = 10;

    UpDownControl(int minimum, int maximum, QWidget* parent = nullptr);

    int value() const { return m_value; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // Limited to the range; valueChanged only when the value moves.
    void setValue(int value);
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

    // The box that shows the value takes the keyboard's part: Up and Down step
    // it as the arrows do, Page Up and Page Down by a page, within the range.
    void takeKeysFrom(QWidget* box);

signals:
    void valueChanged(int value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_minimum;
    int m_maximum;
    int m_value;
    QToolButton* m_up;
    QToolButton* m_down;
    QWidget* m_box = nullptr;
};

} // namespace quillet
