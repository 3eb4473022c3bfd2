#include "watchlist/AddItem.h"

#include "common/Blanks.h"
#include "watchlist/DropText.h"
#include "watchlist/ItemListStore.h"
#include "watchlist/ListSaver.h"
#include "watchlist/WatchListModel.h"

#include <QRegularExpression>

#include <algorithm>

namespace quillet {

bool addItem(WatchListModel& model, ListSaver& saver, const QString& itemNumber, const QString& itemTitle,
    const QString& itemPrice)
{
    if (isBlankItemNumber(itemNumber) || model.findRowOfItem(itemNumber) != 0)
        return false;
    model.setKeepSorted(false);
    model.appendRow(WatchRow::added(itemNumber, itemTitle, itemPrice));
    model.setKeepSorted(true);
    saver.save();
    return true;
}

bool isItemNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 19)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString addNumberText(const QString& typed)
{
    const QString text = trimBlanks(typed).toString();
    // A number comes back as it is; a search-result or item-page link gives the number inside.
    const DropResult link = readDroppedText(text);
    if (link.kind == DropResult::Kind::AddNumber)
        return link.number;
    // The item page address as the program itself opens it ends with the number.
    static const QRegularExpression itemPage(
        QStringLiteral("[?&]item=(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = itemPage.match(text);
    return match.hasMatch() ? match.captured(1) : text;
}

} // namespace quillet
