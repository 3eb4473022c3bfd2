// What the watch list draws for a row's state beyond its colour: a selected
// row keeps its state colour inside a frame in the highlight colour, a row
// with a bid set and a row whose read failed carry a mark that reads in light
// and dark themes, and the failed row's tooltip tells why.
#include "common/Contrast.h"
#include "common/PlainToolTip.h"
#include "shell/MainWindow.h"
#include "shell/WatchListView.h"
#include "support/DarkPalette.h"
#include "support/NamedChild.h"
#include "watchlist/RowShade.h"
#include "watchlist/WatchListModel.h"

#include <QApplication>
#include <QImage>
#include <QMap>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

class RowMarks : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        savedPalette = QApplication::palette();
        if (GetParam())
            QApplication::setPalette(darkPalette());
        const quint32 colours[]
            = { RowColours::kWhite, RowColours::kWhite, RowColours::kWhite, RowColours::kGreen, RowColours::kRed };
        int i = 0;
        for (const char* item : { "555000111", "555000111", "555000111", "555000444", "555000555" }) {
            // The first three rows share their item's digits so only their marks differ.
            model.appendRow(WatchRow::added(QString::fromLatin1(item) + QString::number(i), QStringLiteral("Lamp")));
            model.setColour(model.rowCount(), colours[i++]);
        }
        model.setMaxBid(1, MaxBid(BidMode::Snipe, QStringLiteral("30.00")));
        model.markReadFailed(3, QStringLiteral("The item page could not be read: HTTP 404"));
        window = std::make_unique<MainWindow>(model);
        window->resize(window->width(), 500);
        window->show();
        QApplication::processEvents();
        list = named<WatchListView>(*window, "lstWatching");
    }

    void TearDown() override
    {
        window.reset();
        QApplication::setPalette(savedPalette);
    }

    RowShade shadeOf(quint32 colour) const
    {
        const QPalette p = list->palette();
        return rowShade(colourFromNumber(colour), p.color(QPalette::Base), p.color(QPalette::Text));
    }

    QRect cellOf(int row1, Column column) const { return list->visualRect(model.index(row1 - 1, columnIndex(column))); }

    QPalette savedPalette;
    WatchListModel model;
    std::unique_ptr<MainWindow> window;
    WatchListView* list = nullptr;
};

} // namespace

TEST_P(RowMarks, ASelectedRowKeepsItsStateColourInsideAHighlightFrame)
{
    list->selectRow(4); // the won row
    QApplication::processEvents();
    const QImage shot = list->viewport()->grab().toImage();
    const QRect won = cellOf(4, Column::Title);
    const QColor green = shadeOf(RowColours::kGreen).background.toRgb();
    // Past the title's text, clear of the frame.
    EXPECT_EQ(QColor(shot.pixel(won.right() - 8, won.center().y())).name(), green.name())
        << "the selected won row shows " << QColor(shot.pixel(won.right() - 8, won.center().y())).name().toStdString();
    const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(QColor(shot.pixel(won.center().x(), won.top())).name(), highlight.name()) << "no frame along the top";
    EXPECT_EQ(QColor(shot.pixel(won.center().x(), won.bottom())).name(), highlight.name())
        << "no frame along the bottom";
    const QRect first = cellOf(4, Column::Item);
    EXPECT_EQ(QColor(shot.pixel(first.left() + 1, first.center().y())).name(), highlight.name())
        << "no stripe at the start";
    // The frame shows on the green: it differs from it clearly.
    EXPECT_GE(contrastRatio(highlight, green), 1.5);
    // The row below is not framed.
    const QRect lost = cellOf(5, Column::Title);
    EXPECT_EQ(QColor(shot.pixel(lost.center().x(), lost.top())).name(), shadeOf(RowColours::kRed).background.name());
}

TEST_P(RowMarks, ARowWithABidSetAndAFailedRowCarryMarksThatRead)
{
    EXPECT_EQ(model.data(model.index(0, 0), WatchListModel::RowMarkRole).toInt(), int(RowMark::Armed));
    EXPECT_EQ(model.data(model.index(1, 0), WatchListModel::RowMarkRole).toInt(), int(RowMark::None));
    EXPECT_EQ(model.data(model.index(2, 0), WatchListModel::RowMarkRole).toInt(), int(RowMark::ReadFailed));
    // Every cell of the failed row tells why.
    EXPECT_EQ(model.data(model.index(2, columnIndex(Column::Title)), Qt::ToolTipRole).toString(),
        plainToolTip(QStringLiteral("The item page could not be read: HTTP 404")));
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::AccessibleDescriptionRole).toString().isEmpty());

    const QImage shot = list->viewport()->grab().toImage();
    const QColor ground = shadeOf(RowColours::kWhite).background;
    // The start of the item cell, where the mark sits.
    const auto markArea = [&](int row1) {
        const QRect cell = cellOf(row1, Column::Item);
        return shot.copy(QRect(cell.left(), cell.top(), list->fontMetrics().ascent() + 4, cell.height()));
    };
    const QImage armed = markArea(1), plain = markArea(2), failed = markArea(3);
    EXPECT_NE(armed, plain) << "the row with a snipe set shows no mark";
    EXPECT_NE(failed, plain) << "the failed row shows no mark";
    EXPECT_NE(armed, failed) << "the two marks look alike";
    for (const QImage* mark : { &armed, &failed }) {
        // Its ink: the pixel that differs most from the row's colour.
        double best = 1.0;
        for (int y = 0; y < mark->height(); ++y) {
            for (int x = 0; x < mark->width(); ++x)
                best = std::max(best, contrastRatio(QColor(mark->pixel(x, y)), ground));
        }
        EXPECT_GE(best, kReadableContrast) << (mark == &armed ? "armed" : "failed");
    }
    const QString artifacts = qEnvironmentVariable("QUILLET_TEST_ARTIFACTS");
    if (!artifacts.isEmpty()) {
        list->selectRow(4);
        QApplication::processEvents();
        window->grab().save(
            artifacts + (GetParam() ? QStringLiteral("/row-marks-dark.png") : QStringLiteral("/row-marks-light.png")));
    }
}

TEST_P(RowMarks, ASuccessfulReadTakesTheFailureAway)
{
    model.setCells(3,
        { { Column::Title, QStringLiteral("Lamp") },
            { Column::UpdateState, QString::fromLatin1(UpdateLetter::kRead) } });
    EXPECT_EQ(model.data(model.index(2, 0), WatchListModel::RowMarkRole).toInt(), int(RowMark::None));
    EXPECT_FALSE(model.data(model.index(2, 0), Qt::ToolTipRole).isValid());
    EXPECT_TRUE(model.readFailure(model.cell(3, Column::Item)).isEmpty());
    // An ended auction is no longer armed.
    model.setColour(1, RowColours::kRed);
    EXPECT_EQ(model.data(model.index(0, 0), WatchListModel::RowMarkRole).toInt(), int(RowMark::None));
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, RowMarks, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& test) { return test.param ? "Dark" : "Light"; });
