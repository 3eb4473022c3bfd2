#pragma once
// The row's hidden cells as values: the update state, the colour and the end
// time it sorts by. Each reads its cell's text and writes it back the same; a
// text a value cannot stand for is kept word for word.
#include <QString>
#include <optional>

namespace quillet {

// Letters of the UpdateState cell.
namespace UpdateLetter {
inline constexpr auto kPending = "P";
inline constexpr auto kUpdating = "U";
inline constexpr auto kRead = "R";
} // namespace UpdateLetter

enum class UpdateState {
    Other, // no letter the list knows (an empty cell)
    Pending,
    Updating,
    Read,
};

struct StateField {
    UpdateState state = UpdateState::Other;
    QString written; // the cell of an Other state

    static StateField fromCell(const QString& text);
    QString cellText() const;
    bool operator==(const StateField&) const = default;
};

// Colour numbers: red in the low byte, green in the middle, blue in the high byte.
namespace RowColours {
inline constexpr quint32 kWhite = 16777215;
inline constexpr quint32 kRed = 255;
inline constexpr quint32 kCyan = 16776960;
inline constexpr quint32 kGreen = 65280;
// Highlights used while a row is being read.
inline constexpr quint32 kBlue = 16711680;
inline constexpr quint32 kYellow = 65535;
} // namespace RowColours

// The number in a Color cell; text that is not a number gives white.
quint32 colourOfCell(const QString& cellText);

struct ColourField {
    quint32 number = RowColours::kWhite;
    // The cell when it is not the number's own digits; a new row's cell is empty.
    std::optional<QString> written = QString();

    static ColourField fromCell(const QString& text);
    QString cellText() const;
    bool operator==(const ColourField&) const = default;
};

// The end time as the list sorts it ("YYYYMMDDHHMMSS"), held as a wall-clock
// reading to the second (DateText::wallClockMs).
struct EndOrderField {
    std::optional<qint64> wallClockMs; // none when the cell holds no such date
    QString written; // the cell when it has no wall-clock reading

    static EndOrderField fromCell(const QString& text);
    // What fromCell gives for the cell DateText::toDateOrder writes of this reading.
    static EndOrderField fromWallClockMs(qint64 wallClockMs);
    QString cellText() const;
    bool operator==(const EndOrderField&) const = default;
};

} // namespace quillet
