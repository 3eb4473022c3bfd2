#pragma once
// A vertical spin control on its own: an up and a down arrow that step a whole
// number within a range. The box beside it shows the value; the control has no
// text of its own.
#include <QWidget>

class QToolButton;

namespace quillet {

class UpDownControl final : public QWidget {
    Q_OBJECT
public:
    // The object name is `name`; the arrows are `name` + "Up" and + "Down".
    explicit UpDownControl(const QString& name, QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }
    // Limited to the range; valueChanged only when the value really changes.
    void setValue(int value);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void valueChanged(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void updateArrows();

    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_value = 0;
};

} // namespace quillet
