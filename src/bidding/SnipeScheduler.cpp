#include "bidding/SnipeScheduler.h"

#include "bidding/ArmedRereads.h"
#include "bidding/ArmedRows.h"
#include "bidding/SnipeGroups.h"
#include "common/DateText.h"
#include "watchlist/WatchListModel.h"

namespace quillet {

namespace {

const QString kEnded = QStringLiteral("Ended");
const QString kInfoNotFound = QStringLiteral("(Info not found)");
const QString kUnknown = QStringLiteral("?");

qint64 floorSeconds(qint64 ms)
{
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

// Site readings carry no zone: they compare as plain readings, so a daylight
// saving change of the local zone never moves a count.
std::optional<qint64> secondsLeftTo(const std::optional<qint64>& endWallClockMs, const QDateTime& siteNow)
{
    if (!endWallClockMs)
        return std::nullopt;
    return floorSeconds(*endWallClockMs) - floorSeconds(DateText::wallClockMs(siteNow));
}

} // namespace

SnipeScheduler::SnipeScheduler(WatchListModel& model, Hooks hooks, const QLocale& locale)
    : m_model(model)
    , m_hooks(std::move(hooks))
    , m_locale(locale)
    , m_rows(std::make_unique<ArmedRows>(model))
{
}

SnipeScheduler::~SnipeScheduler() = default;

std::optional<qint64> SnipeScheduler::secondsLeft(
    const QString& endtimeCell, const QDateTime& siteNow, const QLocale& locale)
{
    return secondsLeftTo(DateText::wallClockMsFromCellText(endtimeCell, locale), siteNow);
}

float SnipeScheduler::lateness(double threshold, qint64 secondsLeft)
{
    const auto late = static_cast<float>(threshold - static_cast<double>(secondsLeft));
    return late > kLatenessCap ? kLatenessCap : late;
}

bool SnipeScheduler::wonItemPresent() const
{
    return m_rows->anyWon();
}

int SnipeScheduler::armedWithin(double seconds) const
{
    const double threshold = m_hooks.leadSeconds() + kRunPreparationSeconds;
    // One reading of the site's clock and the rows' kept end readings: this
    // runs on every tick, over lists of thousands of rows.
    const QDateTime now = m_hooks.siteNow();
    int count = 0;
    for (const int i : m_rows->armed()) {
        if (!armed(i))
            continue;
        const std::optional<qint64> left = secondsLeftOf(i, now);
        count += left && double(*left) <= threshold + seconds;
    }
    return count;
}

std::optional<NextSnipe> SnipeScheduler::nextSnipe() const
{
    int first = 0;
    qint64 firstMsLeft = 0;
    visitArmed([&](int row, qint64, qint64 msLeft) {
        if (first == 0 || msLeft < firstMsLeft) {
            first = row;
            firstMsLeft = msLeft;
        }
    });
    if (first == 0)
        return std::nullopt;
    return NextSnipe { m_model.row(first).item(), firstMsLeft };
}

std::optional<qint64> SnipeScheduler::secondsLeftOf(int row, const QDateTime& siteNow) const
{
    if (m_hooks.countedMsLeft) {
        if (const std::optional<qint64> byPage = m_hooks.countedMsLeft(m_model.cell(row, Column::Item)))
            return floorSeconds(*byPage);
    }
    return secondsLeftTo(m_model.endReading(row, m_locale), siteNow);
}

// The passes over the armed rows run on every tick over lists of thousands:
// a row's strings are only touched where a pass needs them.
void SnipeScheduler::visitArmed(const std::function<void(int row, qint64 siteMsLeft, qint64 msLeft)>& visit) const
{
    const qint64 now = DateText::wallClockMs(m_hooks.siteNow());
    for (const int i : m_rows->armed()) {
        if (!armed(i))
            continue;
        const std::optional<qint64> end = m_model.endReading(i, m_locale);
        if (!end)
            continue;
        qint64 msLeft = *end - now;
        if (m_hooks.countedMsLeft) {
            if (const std::optional<qint64> byPage = m_hooks.countedMsLeft(m_model.row(i).item()))
                msLeft = *byPage;
        }
        visit(i, *end - now, msLeft);
    }
}

QList<SnipeScheduler::Armed> SnipeScheduler::armedRows() const
{
    QList<Armed> rows;
    visitArmed([&](int row, qint64 siteMsLeft, qint64 msLeft) {
        rows.append(Armed { m_model.row(row).item(), siteMsLeft, msLeft });
    });
    return rows;
}

int SnipeScheduler::markRereadsPending(const ArmedRereads& rereads)
{
    const double threshold = m_hooks.leadSeconds() + kRunPreparationSeconds;
    QList<int> due;
    visitArmed([&](int row, qint64, qint64 msLeft) {
        if (rereads.due(m_model.row(row).item(), msLeft, threshold)
            && m_model.row(row).updateState() == UpdateState::Read)
            due.append(row);
    });
    for (const int row : due)
        m_model.setUpdateState(row, UpdateState::Pending);
    return static_cast<int>(due.size());
}

bool SnipeScheduler::armed(int row) const
{
    const WatchRow& r = m_model.row(row);
    if (!ArmedRows::isArmed(r) || r.textCell(Column::Ends) == kEnded)
        return false;
    const QString& endtime = r.textCell(Column::EndTime);
    return endtime != kInfoNotFound && endtime != kUnknown;
}

void SnipeScheduler::checkSnipes()
{
    m_hooks.setBusy(true);
    const QString wonStop = QString::fromLatin1(kWonStopStatus);

    if (!SnipeGroups::standDown(m_model, *m_rows).isEmpty() && m_hooks.saveList)
        m_hooks.saveList();

    if (wonItemPresent() && m_hooks.stopAfterWin()) {
        if (m_hooks.bidStatus() != wonStop && !m_hooks.bidRunning())
            m_hooks.setBidStatus(wonStop);
        m_hooks.setBusy(false);
        return;
    }
    if (m_hooks.bidStatus() == wonStop && !m_hooks.bidRunning())
        m_hooks.setBidStatus(QString());

    const double threshold = m_hooks.leadSeconds() + kRunPreparationSeconds;
    // One reading of the site's clock serves the whole pass: reading the
    // local clock costs more than judging a row.
    const QDateTime now = m_hooks.siteNow();
    // The armed rows from the top, as they are when each is reached: a row
    // that fires leaves them.
    const int count = m_model.rowCount();
    for (int i = m_rows->armedAfter(0); i != 0 && i <= count && i <= m_model.rowCount(); i = m_rows->armedAfter(i)) {
        if (!armed(i))
            continue;
        // An end time that is no date cannot be counted to; the row waits.
        // The row's kept reading of its end time: a pass parses no dates.
        const std::optional<qint64> left = secondsLeftOf(i, now);
        if (!left)
            continue;
        if (*left == kResyncAtA || *left == kResyncAtB)
            m_hooks.resynchronise();
        if (static_cast<double>(*left) > threshold)
            continue;
        // Every due row gets its own run at once, however many are running.
        SnipeStart start;
        const MaxBid bid = m_model.row(i).maxBid();
        start.item = m_model.row(i).item();
        start.amount = bid.amount();
        m_model.setMaxBid(i, bid.withMode(BidMode::Bid));
        start.lateSeconds = lateness(threshold, *left);
        m_hooks.startRun(start);
    }
    m_hooks.setBusy(false);
}

} // namespace quillet
