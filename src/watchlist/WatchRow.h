#pragma once
// One row of the watch list: the item number and eleven text cells. Numbers and
// dates are held as their text form; columns are addressed by index 0-11.
#include "common/DateText.h"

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
    Color = 8,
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

struct ColumnInfo {
    const char* header;
    int width; // pixels at 96 dpi; 0 means the column is never shown
    bool hiddenAtFirst = false; // hidden until the user shows it from the header's menu
};

inline constexpr std::array<ColumnInfo, kColumnCount> kColumns { {
    { "Item #", 67 },
    { "Item Title", 190 },
    { "Bids", 33 },
    { "Actual Bid", 67 },
    { "My Max Bid", 67 },
    { "Ends", 96 },
    { "End Time", 110 },
    { "A", 20 },
    { "Color", 0 },
    { "DateOrder", 0 },
    { "High Bidder", 96 },
    { "Group", 80, true },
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

// Mode prefixes of the MyMaxBid cell: a letter, a colon and a blank, then the amount.
namespace BidPrefix {
inline constexpr auto kWatch = "W: ";
inline constexpr auto kSnipe = "S: ";
inline constexpr auto kBid = "B: ";
inline constexpr auto kEnded = "E: ";
} // namespace BidPrefix

// The amount of a MyMaxBid cell, without its mode prefix.
inline QString bidAmount(const QString& myMaxBid)
{
    return myMaxBid.mid(3);
}

// Letters of the UpdateState cell.
namespace UpdateLetter {
inline constexpr auto kPending = "P";
inline constexpr auto kUpdating = "U";
inline constexpr auto kRead = "R";
} // namespace UpdateLetter

// The text of a cell whose value is not known.
inline constexpr auto kUnknownCell = "?";

// Colour numbers: red in the low byte, green in the middle, blue in the high byte.
namespace RowColor {
inline constexpr quint32 kWhite = 16777215;
inline constexpr quint32 kRed = 255;
inline constexpr quint32 kCyan = 16776960;
inline constexpr quint32 kGreen = 65280;
// Highlights used while a row is being read.
inline constexpr quint32 kBlue = 16711680;
inline constexpr quint32 kYellow = 65535;
} // namespace RowColor

inline QColor colorFromNumber(quint32 number)
{
    return QColor(static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
        static_cast<int>((number >> 16) & 0xFF));
}

inline quint32 numberFromColor(const QColor& color)
{
    return static_cast<quint32>(color.red()) | (static_cast<quint32>(color.green()) << 8)
        | (static_cast<quint32>(color.blue()) << 16);
}

// The number in a Color cell; text that is not a number gives white.
inline quint32 colorNumber(const QString& cellText)
{
    bool ok = false;
    const quint32 number = cellText.trimmed().toUInt(&ok);
    return ok ? number : RowColor::kWhite;
}

struct WatchRow {
    std::array<QString, kColumnCount> cells;

    QString& operator[](Column c) { return cells[static_cast<size_t>(c)]; }
    const QString& operator[](Column c) const { return cells[static_cast<size_t>(c)]; }
    const QString& item() const { return (*this)[Column::Item]; }

    bool operator==(const WatchRow&) const = default;

    // A row whose item page has not been read since it was added or loaded, or
    // whose last reading failed: time left and high bidder unknown, pending,
    // white, no end date to sort by.
    void markUnread()
    {
        (*this)[Column::Ends] = QString::fromLatin1(kUnknownCell);
        (*this)[Column::HighBidder] = QString::fromLatin1(kUnknownCell);
        (*this)[Column::UpdateState] = QString::fromLatin1(UpdateLetter::kPending);
        (*this)[Column::Color] = QString::number(RowColor::kWhite);
        (*this)[Column::DateOrder] = QString::fromLatin1(DateText::kNoDateOrder);
    }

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
        row[Column::MyMaxBid] = QString::fromLatin1(BidPrefix::kWatch) + QLatin1Char('0');
        row[Column::EndTime] = QString::fromLatin1(kUnknownCell);
        row.markUnread();
        return row;
    }
};

} // namespace quillet
