#pragma once
// One row of the watch list: the item number, text cells and the typed fields
// behind the My Max Bid, A, Color and DateOrder cells. Every cell reads and
// writes as the text the list shows and the store keeps; columns are
// addressed by index 0-11.
#include "common/DateText.h"
#include "watchlist/MaxBid.h"
#include "watchlist/RowFields.h"

#include <QColor>
#include <QString>
#include <array>

namespace quillet {

enum class Column : int {
    Item = 0,
    Title = 1,
    Bids = 2,
    Price = 3,
    MyMaxBid = 4,
    Ends = 5,
    EndTime = 6,
    UpdateState = 7,
    Colour = 8,
    DateOrder = 9,
    HighBidder = 10,
    // The snipe group the user gave the row: of the rows of one group, one win is enough.
    Group = 11,
};

inline constexpr int kColumnCount = 12;

inline constexpr int columnIndex(Column c)
{
    return static_cast<int>(c);
}

// Columns kept in typed fields of their own; a row holds no string for them.
constexpr bool typedColumn(int c)
{
    return c == columnIndex(Column::MyMaxBid) || c == columnIndex(Column::UpdateState)
        || c == columnIndex(Column::Colour) || c == columnIndex(Column::DateOrder);
}
// Where a row keeps each text column among its strings, in column order; -1 for a typed one.
inline constexpr std::array<int, kColumnCount> kTextSlotOfColumn = [] {
    std::array<int, kColumnCount> slotOf {};
    int next = 0;
    for (int c = 0; c < kColumnCount; ++c)
        slotOf[static_cast<size_t>(c)] = typedColumn(c) ? -1 : next++;
    return slotOf;
}();
inline constexpr int kTextColumnCount = [] {
    int count = 0;
    for (int c = 0; c < kColumnCount; ++c)
        count += typedColumn(c) ? 0 : 1;
    return count;
}();

struct ColumnInfo {
    const char* header;
    int width; // pixels at 96 dpi; 0 means the column is never shown
    bool hiddenAtFirst = false; // hidden until the user shows it from the header's menu
};

// The headers are English keys (saved layout, state report); the list shows
// them translated (WatchListModel::shownHeaderText), "A" and the hidden ones as they are.
inline constexpr std::array<ColumnInfo, kColumnCount> kColumns { {
    { QT_TRANSLATE_NOOP("quillet::WatchListModel", "Item #"), 67 },
    { QT_TRANSLATE_NOOP("quillet::WatchListModel", "Item Title"), 190 },
    { QT_TRANSLATE_NOOP("quillet::WatchListModel", "Bids"), 33 },
    { QT_TRANSLATE_NOOP("quillet::WatchListModel", "Actual Bid"), 67 },
    { QT_TRANSLATE_NOOP("quillet::WatchListModel", "My Max Bid"), 67 },
    { QT_TRANSLATE_NOOP("quillet::WatchListModel", "Ends"), 96 },
    { QT_TRANSLATE_NOOP("quillet::WatchListModel", "End Time"), 110 },
    { "A", 20 },
    { "Color", 0 },
    { "DateOrder", 0 },
    { QT_TRANSLATE_NOOP("quillet::WatchListModel", "High Bidder"), 96 },
    { QT_TRANSLATE_NOOP("quillet::WatchListModel", "Group"), 80, true },
} };

inline QString headerText(int column)
{
    return QString::fromLatin1(kColumns.at(static_cast<size_t>(column)).header);
}
inline int columnWidth(int column)
{
    return kColumns.at(static_cast<size_t>(column)).width;
}
// A column the user may show or hide.
inline bool columnHideable(int column)
{
    return kColumns.at(static_cast<size_t>(column)).hiddenAtFirst;
}

// The text of a cell whose value is not known.
inline constexpr auto kUnknownCell = "?";

inline QColor colourFromNumber(quint32 number)
{
    return QColor(static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
        static_cast<int>((number >> 16) & 0xFF));
}

inline quint32 numberFromColour(const QColor& color)
{
    return static_cast<quint32>(color.red()) | (static_cast<quint32>(color.green()) << 8)
        | (static_cast<quint32>(color.blue()) << 16);
}

class WatchRow {
public:
    // A cell of a row that can be written: assigning text sets the cell (a
    // typed one reads the text), reading it gives the text.
    class Cell {
    public:
        Cell(WatchRow& row, Column column)
            : m_row(row)
            , m_column(column)
        {
        }
        Cell& operator=(const QString& text)
        {
            m_row.setText(m_column, text);
            return *this;
        }
        operator QString() const { return m_row.text(m_column); }
        QString text() const { return m_row.text(m_column); }
        friend bool operator==(const Cell& cell, const QString& text) { return cell.text() == text; }

    private:
        WatchRow& m_row;
        Column m_column;
    };

    QString text(Column c) const;
    void setText(Column c, const QString& text);
    Cell operator[](Column c) { return { *this, c }; }
    QString operator[](Column c) const { return text(c); }
    const QString& item() const { return m_texts[0]; }
    // The cell of a text column, without a copy; c must not be a typed column.
    const QString& textCell(Column c) const
    {
        Q_ASSERT(textSlot(c) >= 0);
        return m_texts[static_cast<size_t>(textSlot(c))];
    }
    // Whether the cell of column c is the same in both rows.
    bool sameCell(const WatchRow& other, Column c) const;

    const MaxBid& maxBid() const { return m_maxBid; }
    void setMaxBid(const MaxBid& bid) { m_maxBid = bid; }
    UpdateState updateState() const { return m_state.state; }
    void setUpdateState(UpdateState state) { m_state = { state, {} }; }
    quint32 colour() const { return m_colour.number; }
    void setColour(quint32 number) { m_colour = { number, std::nullopt }; }
    // The Color cell is exactly this number.
    bool paintedIn(quint32 number) const { return m_colour == ColourField { number, std::nullopt }; }
    // The end time the row sorts by (DateOrder) as a wall-clock reading.
    std::optional<qint64> endOrder() const { return m_endOrder.wallClockMs; }

    bool operator==(const WatchRow&) const = default;

    // A row whose item page has not been read since it was added or loaded, or
    // whose last reading failed: time left and high bidder unknown, pending,
    // white, no end date to sort by.
    void markUnread();
    // The DateOrder cell written from this wall-clock reading, without the text in between.
    void setEndOrder(qint64 wallClockMs) { m_endOrder = EndOrderField::fromWallClockMs(wallClockMs); }

    // After a failed reading the title, bids and price are unknown as well;
    // the end time and the bid mode stay.
    void markReadFailed()
    {
        for (const Column c : { Column::Title, Column::Bids, Column::Price })
            (*this)[c] = QString::fromLatin1(kUnknownCell);
        markUnread();
    }

    // The row an add starts with: watch only, bids and end time unknown, unread.
    static WatchRow added(const QString& item, const QString& title = {}, const QString& price = {})
    {
        WatchRow row;
        row[Column::Item] = item;
        row[Column::Title] = title;
        row[Column::Bids] = QString::fromLatin1(kUnknownCell);
        row[Column::Price] = price;
        row.setMaxBid(MaxBid(BidMode::Watch, QStringLiteral("0")));
        row[Column::EndTime] = QString::fromLatin1(kUnknownCell);
        row.markUnread();
        return row;
    }

private:
    static constexpr int textSlot(Column c) { return kTextSlotOfColumn[static_cast<size_t>(columnIndex(c))]; }

    std::array<QString, kTextColumnCount> m_texts;
    MaxBid m_maxBid;
    StateField m_state;
    ColourField m_colour;
    EndOrderField m_endOrder;
};

} // namespace quillet
