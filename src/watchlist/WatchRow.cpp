/*
 * Stores a row's cells in two ways: the four typed columns (My Max Bid, A, Color, DateOrder) live
 * in field objects that read and write their own cell text through fromCell and cellText, and
 * every other column is a plain string in the slot textSlot gives it. text, setText and sameCell
 * share one switch on the column, so a column made typed needs a case in all three. markUnread
 * resets what an unread row cannot know.
 */
#include "watchlist/WatchRow.h"

namespace quillet {

QString WatchRow::text(Column c) const
{
    switch (c) {
    case Column::MyMaxBid:
        return m_maxBid.cellText();
    case Column::UpdateState:
        return m_state.cellText();
    case Column::Colour:
        return m_colour.cellText();
    case Column::DateOrder:
        return m_endOrder.cellText();
    default:
        // textSlot is -1 only for the four typed columns handled above, so this index is never
        // negative here.
        return m_texts[static_cast<size_t>(textSlot(c))];
    }
}

void WatchRow::setText(Column c, const QString& text)
{
    switch (c) {
    case Column::MyMaxBid:
        // A typed cell is parsed into its field, so reading it back gives the field's cellText of
        // what was parsed.
        m_maxBid = MaxBid::fromCell(text);
        break;
    case Column::UpdateState:
        m_state = StateField::fromCell(text);
        break;
    case Column::Colour:
        m_colour = ColourField::fromCell(text);
        break;
    case Column::DateOrder:
        m_endOrder = EndOrderField::fromCell(text);
        break;
    default:
        m_texts[static_cast<size_t>(textSlot(c))] = text;
        break;
    }
}

void WatchRow::markUnread()
{
    // Every unread row shares these: a long list loads without a string per row for them.
    static const QString unknown = QString::fromLatin1(kUnknownCell);
    static const EndOrderField noEnd = EndOrderField::fromCell(QString::fromLatin1(DateText::kNoDateOrder));
    m_texts[static_cast<size_t>(textSlot(Column::Ends))] = unknown;
    m_texts[static_cast<size_t>(textSlot(Column::HighBidder))] = unknown;
    // The setters also reset the second member of the state and colour fields, not only the value.
    setUpdateState(UpdateState::Pending);
    setColour(RowColours::kWhite);
    // Item, Title, Bids, Price, End Time, Group and the max bid stay as they were; markReadFailed
    // sets three of them to unknown before calling this.
    m_endOrder = noEnd;
}

bool WatchRow::sameCell(const WatchRow& other, Column c) const
{
    switch (c) {
    case Column::MyMaxBid:
        // Typed cells are compared as fields, not by their shown text.
        return m_maxBid == other.m_maxBid;
    case Column::UpdateState:
        return m_state == other.m_state;
    case Column::Colour:
        return m_colour == other.m_colour;
    case Column::DateOrder:
        return m_endOrder == other.m_endOrder;
    default:
        return m_texts[static_cast<size_t>(textSlot(c))] == other.m_texts[static_cast<size_t>(textSlot(c))];
    }
}

} // namespace quillet
