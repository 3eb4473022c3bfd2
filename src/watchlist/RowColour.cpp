#include "watchlist/RowColour.h"

#include "common/DateText.h"
#include "watchlist/WatchListModel.h"

namespace quillet {

QString rowColour(const QString& endtimeCell, const QString& highBidder, const QString& loginname,
                  const QDateTime& siteNow, const QLocale& locale)
{
    const auto end = DateText::fromCellText(endtimeCell, locale);
    const bool ended = end && siteNow > *end;
    // Without a user name nobody is "the user": an empty high bidder must not read as a win.
    const bool mine = !loginname.isEmpty() && highBidder == loginname;
    quint32 colour = RowColor::kWhite;
    if (mine)
        colour = ended ? RowColor::kGreen : RowColor::kCyan;
    else if (ended)
        colour = RowColor::kRed;
    return QString::number(colour);
}

void colourAll(WatchListModel& model, const QString& loginname, const QDateTime& siteNow, const QLocale& locale)
{
    const int count = model.rowCount();
    for (int i = 1; i <= count; ++i) {
        model.setCell(i, Column::Color,
                      rowColour(model.cell(i, Column::Endtime), model.cell(i, Column::HighBidder), loginname, siteNow,
                                locale));
    }
}

} // namespace quillet
