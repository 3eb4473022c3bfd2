#pragma once
// The watch list itself: rows in the order they are shown. Every reader
// addresses a row by its 1-based position and a cell by its column, so sorting
// reorders the model, never a proxy.
#include "watchlist/WatchRow.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QLocale>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace quillet {

// The small mark a row shows beside its item number (RowMarkRole).
enum class RowMark {
    None,
    Armed, // a snipe or a bid is set and the auction runs
    ReadFailed, // the last read of its item page failed
};

class WatchListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    // data() of any cell in this role: the row's RowMark as an int.
    static constexpr int RowMarkRole = Qt::UserRole + 1;

    explicit WatchListModel(QObject* parent = nullptr);

    // Qt model interface.
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The display role gives the header in the user's language; headerText()
    // stays the English that the saved layout and the state report name.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    static QString shownHeaderText(int column);
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override; // always refused
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(
        const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) const override;
    bool dropMimeData(
        const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order) override; // same as sortBy

    // Rows by 1-based position.
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    QString cell(int row1, Column c) const;
    void setCell(int row1, Column c, const QString& text); // positions outside 1..count do nothing
    // The typed cells of a row; positions outside 1..count do nothing.
    void setMaxBid(int row1, const MaxBid& bid);
    void setUpdateState(int row1, UpdateState state);
    void setColour(int row1, quint32 number);
    // Several cells of one row at once: the view hears of the row once.
    void setCells(int row1, std::initializer_list<std::pair<Column, QString>> cells);
    const WatchRow& row(int row1) const; // row1 must be in 1..count
    const QList<WatchRow>& rows() const { return m_rows; }
    void appendRow(const WatchRow& row); // re-sorts when keep-sorted is on
    void setRows(QList<WatchRow> rows); // replaces all rows; re-sorts when keep-sorted is on
    void removeRowAt(int row1);
    // WatchRow::markReadFailed on the row at row1; outside 1..count nothing happens.
    // reason: why the read failed, kept for the row's tooltip until a read of
    // it succeeds (its update state turns to read) or it is removed.
    void markReadFailed(int row1, const QString& reason = {});
    // Why the last read of the item failed; empty when it did not.
    QString readFailure(const QString& item) const { return m_readFailures.value(item); }
    void clear();

    // Last row whose Item equals item exactly, 0 when none.
    int findRowOfItem(const QString& item) const;
    // A word for the user on the item's row (what its last bid run came to),
    // shown as the row's tooltip; kept by item number while the program runs,
    // not stored. An empty note takes it away.
    void setNote(const QString& item, const QString& note);
    QString note(const QString& item) const { return m_notes.value(item); }
    const QHash<QString, QString>& notes() const { return m_notes; }
    // The row's EndTime read in locale as a plain wall-clock reading
    // (DateText::wallClockMs); none when it holds no date. Each row keeps its
    // reading until its EndTime text or the locale changes, so reading the
    // whole list on every tick costs no date parsing.
    std::optional<qint64> endReading(int row1, const QLocale& locale = QLocale()) const;
    // Counts every read row's time left down to siteNowMs, a wall-clock
    // reading (DateText::wallClockMs) of the site's clock: the list shows it
    // in the Ends column until the row's next read. Rows in msLeftByItem
    // (those counted by their item page, not the site's clock) count down by
    // it instead. The cells keep what was read; only rows whose shown text
    // changes are told to the view. A pass looks only at the rows whose shown
    // step is due to move by now, those counted by their page and those
    // changed since; the whole list after a change of rows, order or locale,
    // or when the site's time went back.
    void showTimeLeft(
        qint64 siteNowMs, const QLocale& locale = QLocale(), const QHash<QString, qint64>& msLeftByItem = {});
    // The Ends text the list shows: the counted time left, else the cell.
    QString shownEnds(int row1) const;
    // Last row in the update state "U" / "P", 0 when none.
    int findUpdatingRow() const;
    int findPendingRow() const;

    // Paints every row in its Color, except position i (1-based) in highlightColour.
    // A position outside 1..count highlights nothing. Lasts until the next call.
    // The view hears only of the rows whose shown colour changes: the one
    // highlighted before and the one highlighted now.
    void highlightRow(int i, quint32 highlightColour);
    int highlightedRow() const { return m_highlightRow; }

    // Sort state. Before the first sort: column 0, descending, keep-sorted off,
    // so the first click sorts ascending and a loaded list keeps the store order.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // The column whose header shows the sort ("End Time" for a DateOrder sort
    // unless "Ends" was clicked); -1 before the first sort.
    int sortHeaderColumn() const { return m_sortHeaderColumn; }
    bool keepSorted() const { return m_keepSorted; }
    // Stable sort by compareCells; sets the sort state.
    void sortBy(int column, Qt::SortOrder order);
    // Sorts by what the header of this 0-based column stands for.
    void sortByHeader(int headerColumn, Qt::SortOrder order);
    // k: 1-based header position. "Ends" and "End Time" sort by DateOrder; the
    // direction flips on every click. Repaints the colours when rows remain.
    void headerClicked(int k);
    // Turning it on re-sorts by the current column and direction. While on, an
    // appended row takes its sorted place; changed cells do not move rows, so
    // positions stay put for a reader in the middle of an update.
    void setKeepSorted(bool on);

    // Repaint after a removal or a header click: highlightRow(1, colour of row 1).
    void repaintFromFirst();

signals:
    // Plain text dropped on the list; the window decides what to do with it.
    void textDropped(const QString& text);
    // The sort column or direction was set.
    void sortChanged();

private:
    // A row's EndTime as last read, with the text it was read from.
    struct EndReading {
        QString text;
        std::optional<qint64> wallClockMs;
        bool known = false;
        // The time left counted from it (LiveTimeLeft), shown instead of the
        // Ends cell while not empty.
        qint64 shownStep = 0;
        QString shownEnds;
        // Site time (wall-clock ms) at which the shown step moves next.
        qint64 dueMs = kNeverDue;
    };
    static constexpr qint64 kNeverDue = std::numeric_limits<qint64>::max();

    bool valid(int row1) const { return row1 >= 1 && row1 <= rowCount(); }
    const QString& shownEndsAt(int row0) const;
    QHash<QString, QString> m_notes;
    QHash<QString, QString> m_readFailures; // by item, while its last read failed
    RowMark rowMark(const WatchRow& row) const;
    int findLast(UpdateState state) const;
    quint32 shownColour(int row1) const;
    // Writes the cells of target that differ into the row (row1 valid) and
    // tells the view of them, or of the whole row when wholeRow.
    void replaceRow(int row1, const WatchRow& target, bool wholeRow = false);
    void rowChanged(int row1, int firstColumn, int lastColumn, const QList<int>& roles);
    void resort();
    // Counts one row's time left down to siteNowMs; gives when its shown step moves next.
    qint64 countTimeLeft(int row0, qint64 siteNowMs, const QLocale& locale, const QHash<QString, qint64>& msLeftByItem);
    // The row is looked at on the next pass.
    void timeLeftDue(int row0, qint64 atMs);

    QList<WatchRow> m_rows;
    mutable QList<EndReading> m_endReadings; // one per row, in the rows' order
    mutable QLocale m_endReadingLocale;
    // When the rows' shown steps move, soonest first (a heap of site ms and
    // 0-based row); an entry whose time is no longer its row's dueMs is stale.
    std::vector<std::pair<qint64, int>> m_timeLeftDue;
    bool m_timeLeftWhole = true; // the next pass looks at every row
    qint64 m_timeLeftLastMs = 0;
    QLocale m_timeLeftLocale;
    QList<QString> m_timeLeftCounted; // the items counted by their page last time, sorted
    mutable QHash<QString, int> m_rowOfItem; // 0-based, last row of each item
    mutable bool m_rowOfItemKnown = false;
    int m_highlightRow = 0;
    quint32 m_highlightColour = RowColours::kWhite;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
    int m_sortHeaderColumn = -1;
    bool m_keepSorted = false;
};

} // namespace quillet
