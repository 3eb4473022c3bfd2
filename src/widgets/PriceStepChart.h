#pragma once
// A step chart of an auction's price over time, painted in the palette's own
// colours so that it reads in light and dark themes: the steps, the user's
// maximum as a dashed line, the program's bid moment and its arrival as
// upright lines. The points come ready made (PriceChart).
#include "common/PriceChart.h"

#include <QWidget>

namespace quillet {

class PriceStepChart final : public QWidget {
    Q_OBJECT
public:
    explicit PriceStepChart(QWidget* parent = nullptr);

    void setChart(const PriceChart& chart);
    const PriceChart& chart() const { return m_chart; }

    QSize sizeHint() const override { return { 520, 240 }; }
    QSize minimumSizeHint() const override { return { 240, 140 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PriceChart m_chart;
};

} // namespace quillet
