/*
 * A table model over the watch list's rows, with a parallel list of per-row end readings kept at
 * the same indices through append, remove, reset and sort. Public methods take 1-based rows
 * (row1), and private helpers take 0-based ones (row0). Every row change is a copy, edited and
 * passed to replaceRow, which emits dataChanged only over the columns that changed. showTimeLeft
 * counts down the Ends column, using a min-heap of due times so each pass recomputes only the rows
 * whose shown step moves. resort orders rows by precomputed keys and moves persistent indexes with
 * them.
 */
#include "watchlist/WatchListModel.h"

#include "common/PlainToolTip.h"
#include "common/ShownWords.h"
#include "watchlist/LiveTimeLeft.h"
#include "watchlist/SortKeys.h"

#include <QMimeData>
#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <vector>

namespace quillet {

namespace {
const QString kPlainText = QStringLiteral("text/plain");
const QString kUriList = QStringLiteral("text/uri-list");

// A row counts down once a read has given its time left; an unread row ("?")
// and an ended one keep their cell.
bool countsDown(const QString& endsCell)
{
    // The empty cell, the unknown marker and "Ended" stay as stored; any other text means a time
    // left has been read.
    return !endsCell.isEmpty() && endsCell != QLatin1String(kUnknownCell) && endsCell != QLatin1String("Ended");
}

// A cell's text as shown: the program's fixed words in the user's language
// where the program writes them ("(Info not found)" for a title or end time,
// "Sold" for a price, "Ended" or "Ending..." for the time left); a title,
// bidder or group that happens to read like one of them stays as read.
QString shownCell(Column column, const QString& text)
{
    const auto is = [&text](const char* word) { return text == QLatin1String(word); };
    bool fixedWord = false;
    switch (column) {
    case Column::Title:
    case Column::EndTime:
        fixedWord = is("(Info not found)");
        break;
    case Column::Price:
        fixedWord = is("Sold");
        break;
    case Column::Ends:
        fixedWord = is("Ended") || is("Ending...");
        break;
    default:
        break;
    }
    // Only the program's own fixed words pass through shownWords; all other text is shown as
    // stored.
    return fixedWord ? shownWords(text) : text;
}
} // namespace

WatchListModel::WatchListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int WatchListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: no index has child rows.
    return parent.isValid() ? 0 : rowCount();
}

int WatchListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant WatchListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount)
        return {};
    const WatchRow& r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // Ends shows the counted time left when there is one, in place of the stored cell.
        if (index.column() == columnIndex(Column::Ends))
            return shownCell(Column::Ends, shownEndsAt(index.row()));
        return shownCell(static_cast<Column>(index.column()), r.text(static_cast<Column>(index.column())));
    case Qt::BackgroundRole: {
        // m_highlightRow is 1-based and compared with row + 1, so 0 highlights nothing.
        const quint32 number = index.row() + 1 == m_highlightRow ? m_highlightColour : r.colour();
        return colourFromNumber(number);
    }
    case Qt::ToolTipRole: {
        // Why the row shows "?" comes first, then what its last bid run came to.
        QStringList lines;
        // A failure with an empty reason adds no tooltip line, though the row still carries the
        // failed mark.
        if (const auto failed = m_readFailures.constFind(r.item());
            failed != m_readFailures.constEnd() && !failed->isEmpty())
            lines << *failed;
        if (const auto found = m_notes.constFind(r.item()); found != m_notes.constEnd())
            lines << shownWords(*found);
        return lines.isEmpty() ? QVariant() : QVariant(plainToolTip(lines.join(QLatin1Char('\n'))));
    }
    case Qt::AccessibleDescriptionRole:
        switch (rowMark(r)) {
        case RowMark::Armed:
            return tr("A bid is set and waits for its time");
        case RowMark::ReadFailed:
            return m_readFailures.value(r.item());
        case RowMark::None:
            return {};
        }
        return {};
    case RowMarkRole:
        return static_cast<int>(rowMark(r));
    default:
        return {};
    }
}

QVariant WatchListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical and out-of-range headers are left to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return shownHeaderText(section);
    return {};
}

QString WatchListModel::shownHeaderText(int column)
{
    return tr(kColumns.at(static_cast<size_t>(column)).header);
}

Qt::ItemFlags WatchListModel::flags(const QModelIndex& index) const
{
    // The empty area below the rows accepts drops, so items can be dropped into an empty list.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled
        | Qt::ItemNeverHasChildren;
}

bool WatchListModel::setData(const QModelIndex&, const QVariant&, int)
{
    // Views cannot edit cells; every change goes through setCell and the other setters.
    return false;
}

Qt::DropActions WatchListModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

Qt::DropActions WatchListModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

QStringList WatchListModel::mimeTypes() const
{
    return { kPlainText, kUriList };
}

QMimeData* WatchListModel::mimeData(const QModelIndexList& indexes) const
{
    // Rows dragged out of the list carry their item numbers, one a line.
    QList<int> rows;
    for (const QModelIndex& index : indexes) {
        // A selected row gives an index for each of its columns, so each row is taken only once.
        if (index.isValid() && index.row() < rowCount() && !rows.contains(index.row()))
            rows.append(index.row());
    }
    if (rows.isEmpty())
        return nullptr;
    // Sorting puts the item numbers in list order, whatever order the selection was made in.
    std::sort(rows.begin(), rows.end());
    QStringList items;
    for (int r : rows)
        items.append(m_rows.at(r).item());
    auto* mime = new QMimeData;
    mime->setText(items.join(QLatin1Char('\n')));
    return mime;
}

bool WatchListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const
{
    return data && (data->hasText() || data->hasUrls());
}

bool WatchListModel::dropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&)
{
    if (!data || !data->hasText())
        return false;
    // The model adds no row itself: the dropped text only goes out through textDropped.
    emit textDropped(data->text());
    return true;
}

void WatchListModel::sort(int column, Qt::SortOrder order)
{
    sortBy(column, order);
}

QString WatchListModel::cell(int row1, Column c) const
{
    // A row out of range gives an empty string.
    return valid(row1) ? m_rows.at(row1 - 1)[c] : QString();
}

void WatchListModel::setCell(int row1, Column c, const QString& text)
{
    // Unchanged text costs no row copy and no signal.
    if (valid(row1) && m_rows.at(row1 - 1).text(c) != text)
        setCells(row1, { { c, text } });
}

void WatchListModel::setMaxBid(int row1, const MaxBid& bid)
{
    if (!valid(row1) || m_rows.at(row1 - 1).maxBid() == bid)
        return;
    // The row is copied and edited so replaceRow can compare the old cells with the new ones.
    WatchRow target = m_rows.at(row1 - 1);
    target.setMaxBid(bid);
    replaceRow(row1, target);
}

void WatchListModel::setUpdateState(int row1, UpdateState state)
{
    if (!valid(row1) || m_rows.at(row1 - 1).updateState() == state)
        return;
    WatchRow target = m_rows.at(row1 - 1);
    target.setUpdateState(state);
    replaceRow(row1, target);
}

void WatchListModel::setColour(int row1, quint32 number)
{
    // Called for every row on every colouring tick: no copy of a row that keeps its colour.
    if (!valid(row1) || m_rows.at(row1 - 1).paintedIn(number))
        return;
    WatchRow target = m_rows.at(row1 - 1);
    target.setColour(number);
    replaceRow(row1, target);
}

void WatchListModel::setCells(int row1, std::initializer_list<std::pair<Column, QString>> cells)
{
    if (!valid(row1))
        return;
    WatchRow target = m_rows.at(row1 - 1);
    for (const auto& [c, text] : cells)
        target.setText(c, text);
    replaceRow(row1, target);
}

// Compares each column of the stored row with target and takes the span of changed columns. It
// then replaces the row and emits one dataChanged for that span, widened as needed for the mark, a
// cleared failure or a colour. wholeRow forces every column to be repainted.
void WatchListModel::replaceRow(int row1, const WatchRow& target, bool wholeRow)
{
    WatchRow& row = m_rows[row1 - 1];
    int first = kColumnCount;
    int last = -1;
    bool colour = false;
    bool markChanged = false;
    // A new reading of the end replaces the time left counted from the old one.
    EndReading& reading = m_endReadings[row1 - 1];
    if (!row.sameCell(target, Column::Ends) || !row.sameCell(target, Column::EndTime)) {
        if (!reading.shownEnds.isEmpty()) {
            // The Ends column is repainted only when the counted text differed from the new stored
            // cell.
            if (reading.shownEnds != target.textCell(Column::Ends))
                first = last = columnIndex(Column::Ends);
            reading.shownEnds.clear();
        }
        // The next pass counts from the new reading.
        timeLeftDue(row1 - 1, std::numeric_limits<qint64>::min());
    }
    for (int c = 0; c < kColumnCount; ++c) {
        if (row.sameCell(target, static_cast<Column>(c)))
            continue;
        first = std::min(first, c);
        last = std::max(last, c);
        colour = colour || c == columnIndex(Column::Colour);
        markChanged = markChanged || c == columnIndex(Column::MyMaxBid) || c == columnIndex(Column::UpdateState);
        // A changed item number makes the item-to-row index stale.
        if (c == columnIndex(Column::Item))
            m_rowOfItemKnown = false;
    }
    // The row is assigned only when some cell changed.
    if (last >= 0)
        row = target;
    // A row read again loses the failure it was marked with.
    if (!m_readFailures.isEmpty() && row.updateState() == UpdateState::Read && m_readFailures.remove(row.item())) {
        // Column 0 holds the mark, and the span starts there even when no cell changed.
        first = 0;
        last = std::max(last, 0);
    }
    // The row's mark, shown in the first column, follows its mode and state.
    if (markChanged)
        first = 0;
    if (wholeRow) {
        first = 0;
        last = kColumnCount - 1;
    }
    // A colour is painted across the whole row.
    if (colour)
        rowChanged(row1, 0, kColumnCount - 1, { Qt::DisplayRole, Qt::BackgroundRole });
    else if (last >= 0)
        rowChanged(row1, first, last, { Qt::DisplayRole });
}

void WatchListModel::rowChanged(int row1, int firstColumn, int lastColumn, const QList<int>& roles)
{
    emit dataChanged(index(row1 - 1, firstColumn), index(row1 - 1, lastColumn), roles);
}

const WatchRow& WatchListModel::row(int row1) const
{
    // The caller must pass a row from 1 to rowCount(); there is no fallback.
    Q_ASSERT(valid(row1));
    return m_rows.at(row1 - 1);
}

void WatchListModel::appendRow(const WatchRow& row)
{
    const int r = rowCount();
    beginInsertRows({}, r, r);
    m_rows.append(row);
    // The readings list grows with the rows so their indices stay paired.
    m_endReadings.append(EndReading {});
    m_rowOfItemKnown = false;
    m_timeLeftWhole = true;
    endInsertRows();
    // With keep-sorted on, the new row moves to its place at once.
    if (m_keepSorted)
        resort();
}

void WatchListModel::setRows(QList<WatchRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // Notes are kept across a reload, since they are keyed by item number.
    m_readFailures.clear(); // a list loaded anew has not been read yet
    m_endReadings = QList<EndReading>(m_rows.size());
    m_rowOfItemKnown = false;
    m_timeLeftWhole = true;
    // A highlight from the old list would point at an unrelated row.
    m_highlightRow = 0;
    endResetModel();
    if (m_keepSorted)
        resort();
}

void WatchListModel::removeRowAt(int row1)
{
    if (!valid(row1))
        return;
    beginRemoveRows({}, row1 - 1, row1 - 1);
    // The row's note and failure reason leave with it.
    m_notes.remove(m_rows.at(row1 - 1).item());
    m_readFailures.remove(m_rows.at(row1 - 1).item());
    m_rows.removeAt(row1 - 1);
    m_endReadings.removeAt(row1 - 1);
    m_rowOfItemKnown = false;
    m_timeLeftWhole = true;
    // Only a highlight now past the last row is dropped.
    if (m_highlightRow > rowCount())
        m_highlightRow = 0;
    endRemoveRows();
}

void WatchListModel::markReadFailed(int row1, const QString& reason)
{
    if (!valid(row1))
        return;
    WatchRow failed = m_rows.at(row1 - 1);
    failed.markReadFailed();
    // Kept even when no reason is known: the row is marked as failed all the same.
    const auto known = m_readFailures.constFind(failed.item());
    // The whole row is repainted only when the failure is new or its reason changed.
    const bool news = known == m_readFailures.constEnd() || *known != reason;
    m_readFailures.insert(failed.item(), reason);
    // The mark and the tooltip sit on every cell of the row.
    replaceRow(row1, failed, news);
}

RowMark WatchListModel::rowMark(const WatchRow& row) const
{
    // A read failure outranks the armed mark.
    if (!m_readFailures.isEmpty() && m_readFailures.contains(row.item()))
        return RowMark::ReadFailed;
    const BidMode mode = row.maxBid().mode();
    // Red and green are the ended colours from rowColour, so a row in either is no longer armed.
    const bool ended = row.paintedIn(RowColours::kRed) || row.paintedIn(RowColours::kGreen);
    return (mode == BidMode::Snipe || mode == BidMode::Bid) && !ended ? RowMark::Armed : RowMark::None;
}

void WatchListModel::clear()
{
    setRows({});
}

int WatchListModel::findLast(UpdateState state) const
{
    // The search runs from the bottom and gives the last row in that state, or 0 when there is
    // none.
    for (int r = rowCount(); r >= 1; --r) {
        if (m_rows.at(r - 1).updateState() == state)
            return r;
    }
    return 0;
}

void WatchListModel::setNote(const QString& item, const QString& note)
{
    // value() gives an empty note for an unknown item, so clearing a note that is not there does
    // nothing.
    if (m_notes.value(item) == note)
        return;
    if (note.isEmpty())
        m_notes.remove(item);
    else
        m_notes.insert(item, note);
    if (const int row1 = findRowOfItem(item))
        emit dataChanged(index(row1 - 1, 0), index(row1 - 1, kColumnCount - 1), { Qt::ToolTipRole });
}

int WatchListModel::findRowOfItem(const QString& item) const
{
    // Every page read looks its row up several times: an index beats a scan
    // of thousands of rows.
    if (!m_rowOfItemKnown) {
        // The index is rebuilt lazily on the first lookup after any change that cleared
        // m_rowOfItemKnown.
        m_rowOfItem.clear();
        m_rowOfItem.reserve(m_rows.size());
        for (int r = 0; r < rowCount(); ++r)
            m_rowOfItem.insert(m_rows.at(r).item(), r);
        m_rowOfItemKnown = true;
    }
    const auto found = m_rowOfItem.constFind(item);
    // The stored 0-based row is returned as 1-based, and 0 means not found.
    return found == m_rowOfItem.constEnd() ? 0 : *found + 1;
}

std::optional<qint64> WatchListModel::endReading(int row1, const QLocale& locale) const
{
    if (!valid(row1))
        return std::nullopt;
    // A new locale may read dates differently, so every cached reading is dropped.
    if (locale != m_endReadingLocale) {
        for (EndReading& reading : m_endReadings)
            reading.known = false;
        m_endReadingLocale = locale;
    }
    EndReading& reading = m_endReadings[row1 - 1];
    const QString& text = m_rows.at(row1 - 1).textCell(Column::EndTime);
    // The end time is parsed again only when the EndTime text has changed since the last parse.
    if (!reading.known || reading.text != text) {
        reading.text = text;
        reading.wallClockMs = DateText::wallClockMsFromCellText(text, locale);
        reading.known = true;
    }
    return reading.wallClockMs;
}

const QString& WatchListModel::shownEndsAt(int row0) const
{
    // A non-empty counted text replaces the stored Ends cell.
    const QString& counted = m_endReadings.at(row0).shownEnds;
    return counted.isEmpty() ? m_rows.at(row0).textCell(Column::Ends) : counted;
}

QString WatchListModel::shownEnds(int row1) const
{
    return valid(row1) ? shownEndsAt(row1 - 1) : QString();
}

void WatchListModel::showTimeLeft(qint64 siteNowMs, const QLocale& locale, const QHash<QString, qint64>& msLeftByItem)
{
    // The keys are sorted so the list compares equal across passes, whatever the hash's order.
    QList<QString> counted = msLeftByItem.keys();
    std::sort(counted.begin(), counted.end());
    // Rows moved, or the steps may have to go back up: every row is counted.
    const bool whole
        = m_timeLeftWhole || locale != m_timeLeftLocale || siteNowMs < m_timeLeftLastMs || counted != m_timeLeftCounted;
    m_timeLeftLastMs = siteNowMs;
    if (whole) {
        m_timeLeftWhole = false;
        m_timeLeftLocale = locale;
        m_timeLeftCounted = counted;
        m_timeLeftDue.clear();
        for (int r = 0; r < rowCount(); ++r) {
            EndReading& reading = m_endReadings[r];
            reading.dueMs = countTimeLeft(r, siteNowMs, locale, msLeftByItem);
            if (reading.dueMs != kNeverDue)
                m_timeLeftDue.emplace_back(reading.dueMs, r);
        }
        // std::greater turns the heap into a min-heap, so front() is the earliest due time.
        std::make_heap(m_timeLeftDue.begin(), m_timeLeftDue.end(), std::greater<>());
        return;
    }
    // The rows whose step is due to move, and those counted by their page,
    // whose end moves with every reading of it.
    std::vector<int> due;
    while (!m_timeLeftDue.empty() && m_timeLeftDue.front().first <= siteNowMs) {
        std::pop_heap(m_timeLeftDue.begin(), m_timeLeftDue.end(), std::greater<>());
        const auto [atMs, row0] = m_timeLeftDue.back();
        m_timeLeftDue.pop_back();
        // An entry counts only if it still matches the row's due time. Entries left from an
        // earlier due time, or from a row since removed, are dropped here.
        if (row0 < rowCount() && m_endReadings.at(row0).dueMs == atMs)
            due.push_back(row0);
    }
    // Rows counted by their page have an end that moves with each reading, so they are recounted
    // on every pass.
    for (const QString& item : counted) {
        if (const int row1 = findRowOfItem(item))
            due.push_back(row1 - 1);
    }
    for (const int row0 : due) {
        const qint64 next = countTimeLeft(row0, siteNowMs, locale, msLeftByItem);
        EndReading& reading = m_endReadings[row0];
        if (next == reading.dueMs)
            continue;
        reading.dueMs = next;
        // A row that will never be due again leaves the heap.
        if (next != kNeverDue) {
            m_timeLeftDue.emplace_back(next, row0);
            std::push_heap(m_timeLeftDue.begin(), m_timeLeftDue.end(), std::greater<>());
        }
    }
}

qint64 WatchListModel::countTimeLeft(
    int row0, qint64 siteNowMs, const QLocale& locale, const QHash<QString, qint64>& msLeftByItem)
{
    // Only a row whose Ends cell counts down gets an end time.
    std::optional<qint64> end
        = countsDown(m_rows.at(row0).textCell(Column::Ends)) ? endReading(row0 + 1, locale) : std::nullopt;
    if (end && !msLeftByItem.isEmpty()) {
        const auto counted = msLeftByItem.constFind(m_rows.at(row0).item());
        if (counted != msLeftByItem.constEnd())
            end = siteNowMs + *counted;
    }
    EndReading& reading = m_endReadings[row0];
    const qint64 step = end ? LiveTimeLeft::shownStep(*end - siteNowMs) : 0;
    // The text is set again on the first count, when the step moves, or when a row with no end
    // still shows a counted text.
    if (end ? reading.shownEnds.isEmpty() || step != reading.shownStep : !reading.shownEnds.isEmpty()) {
        const QString before = shownEndsAt(row0);
        reading.shownStep = step;
        reading.shownEnds = end ? LiveTimeLeft::text(step) : QString();
        // A signal is sent only when the text on screen actually changes.
        if (shownEndsAt(row0) != before) {
            const int ends = columnIndex(Column::Ends);
            emit dataChanged(index(row0, ends), index(row0, ends), { Qt::DisplayRole });
        }
    }
    if (!end || step == LiveTimeLeft::kEndingStep)
        return kNeverDue;
    // A step is the whole seconds, minutes or hours left: it moves once less
    // than that is left, and to "Ending..." once nothing is.
    return step > 0 ? *end - step * 1000 + 1 : *end;
}

void WatchListModel::timeLeftDue(int row0, qint64 atMs)
{
    EndReading& reading = m_endReadings[row0];
    reading.dueMs = atMs;
    // During a whole pass nothing is queued, because the next pass recounts every row.
    if (m_timeLeftWhole)
        return;
    // Many changes between passes: one pass over every row costs less.
    if (m_timeLeftDue.size() > 2 * static_cast<size_t>(m_endReadings.size()) + 64) {
        m_timeLeftWhole = true;
        m_timeLeftDue.clear();
        return;
    }
    m_timeLeftDue.emplace_back(atMs, row0);
    std::push_heap(m_timeLeftDue.begin(), m_timeLeftDue.end(), std::greater<>());
}

int WatchListModel::findUpdatingRow() const
{
    return findLast(UpdateState::Updating);
}

int WatchListModel::findPendingRow() const
{
    return findLast(UpdateState::Pending);
}

quint32 WatchListModel::shownColour(int row1) const
{
    // No range check: the caller must pass a valid row.
    return row1 == m_highlightRow ? m_highlightColour : m_rows.at(row1 - 1).colour();
}

void WatchListModel::highlightRow(int i, quint32 highlightColour)
{
    // An invalid row clears the highlight.
    const int next = valid(i) ? i : 0;
    struct Touched {
        int row1;
        quint32 shownBefore;
    };
    std::array<Touched, 2> touched {};
    size_t count = 0;
    // Records the shown colour of the old and new highlighted rows, once each if they are the same
    // row. Only a row whose shown colour actually changed is then repainted.
    for (const int r : { m_highlightRow, next }) {
        if (valid(r) && (count == 0 || touched[0].row1 != r))
            touched[count++] = { r, shownColour(r) };
    }
    m_highlightRow = next;
    m_highlightColour = highlightColour;
    for (size_t t = 0; t < count; ++t) {
        if (shownColour(touched[t].row1) != touched[t].shownBefore)
            rowChanged(touched[t].row1, 0, kColumnCount - 1, { Qt::BackgroundRole });
    }
}

void WatchListModel::repaintFromFirst()
{
    // Moves the highlight to the first row in its own colour, so the row that was highlighted is
    // repainted in its stored colour.
    if (rowCount() > 0)
        highlightRow(1, m_rows.first().colour());
}

void WatchListModel::sortBy(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kColumnCount)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    // Sorting by DateOrder shows the sort mark on the EndTime header.
    m_sortHeaderColumn = column == columnIndex(Column::DateOrder) ? columnIndex(Column::EndTime) : column;
    resort();
    emit sortChanged();
}

void WatchListModel::sortByHeader(int headerColumn, Qt::SortOrder order)
{
    if (headerColumn < 0 || headerColumn >= kColumnCount)
        return;
    m_sortColumn = sortColumnForHeader(headerColumn);
    m_sortOrder = order;
    m_sortHeaderColumn = headerColumn;
    resort();
    emit sortChanged();
}

void WatchListModel::resort()
{
    // Each row's key is built once, so amounts are not parsed again at every comparison.
    std::vector<SortKey> keys;
    keys.reserve(static_cast<size_t>(rowCount()));
    for (const WatchRow& row : m_rows)
        keys.push_back(sortKey(m_sortColumn, row));
    QList<int> order(rowCount());
    std::iota(order.begin(), order.end(), 0);
    // Stable both ways: equal texts keep their present order in either direction.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int cmp = compareKeys(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]);
        return m_sortOrder == Qt::AscendingOrder ? cmp < 0 : cmp > 0;
    });
    bool moved = false;
    for (int r = 0; r < order.size(); ++r)
        moved = moved || order.at(r) != r;
    // When no row moves, no layout signals are sent.
    if (!moved)
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> newRowOf(order.size());
    QList<WatchRow> sorted;
    QList<EndReading> sortedReadings;
    sorted.reserve(order.size());
    sortedReadings.reserve(order.size());
    for (int r = 0; r < order.size(); ++r) {
        // newRowOf maps each old row to its new position, for moving the persistent indexes.
        newRowOf[order.at(r)] = r;
        sorted.append(std::move(m_rows[order.at(r)]));
        sortedReadings.append(std::move(m_endReadings[order.at(r)]));
    }
    m_rows = std::move(sorted);
    m_endReadings = std::move(sortedReadings);
    // Positions changed, so the item index and the time-left heap must be rebuilt.
    m_rowOfItemKnown = false;
    m_timeLeftWhole = true;
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    // Each persistent index follows its row to the new position, and one that is out of range
    // becomes invalid.
    for (const QModelIndex& old : from) {
        if (old.isValid() && old.row() < newRowOf.size())
            to.append(index(newRowOf.at(old.row()), old.column()));
        else
            to.append(QModelIndex());
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void WatchListModel::headerClicked(int k)
{
    // k is a 1-based header column.
    if (k < 1 || k > kColumnCount)
        return;
    // Each click flips the direction of the last sort, even when the column is a different one.
    const Qt::SortOrder order = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortByHeader(k - 1, order);
    // A click also repaints the top row and resets the highlight.
    repaintFromFirst();
}

void WatchListModel::setKeepSorted(bool on)
{
    const bool turnedOn = on && !m_keepSorted;
    m_keepSorted = on;
    // Only turning the option on sorts at once; turning it off leaves the order as it is.
    if (turnedOn)
        resort();
}

} // namespace quillet
