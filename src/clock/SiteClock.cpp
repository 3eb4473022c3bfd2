#include "clock/SiteClock.h"

#include "common/Blanks.h"
#include "common/DateText.h"
#include "common/LowerCase.h"
#include "retrieval/DateReaders.h"
#include "retrieval/HttpTransfer.h"
#include "store/SiteAddresses.h"

#include <QPointer>
#include <limits>

namespace quillet {

namespace {

// Date-times here are wall-clock readings of two different clocks; they are
// compared and shifted field by field, never through a time zone.
QDateTime asWallClock(const QDateTime& when)
{
    return QDateTime(when.date(), when.time(), Qt::UTC);
}

} // namespace

SiteClock::SiteClock(HttpTransfer& timePageTransfer, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_timePage(timePageTransfer)
    , m_clock(clock)
{
    connect(&m_timePage, &HttpTransfer::stateChanged, this, &SiteClock::setTimePageState);
}

QString SiteClock::timeAddress() const
{
    return officialTimeAddress(m_timeBase);
}

bool SiteClock::downloadBusy() const
{
    const int state = static_cast<int>(m_timePageState);
    return !(state == HttpTransfer::None || state == HttpTransfer::ResponseReceived || state == HttpTransfer::Disconnected
        || state == HttpTransfer::Error || state == HttpTransfer::ResponseCompleted);
}

void SiteClock::synchronise()
{
    emit statusChanged(QString::fromLatin1(kSyncStarted));
    if (downloadBusy())
        return;

    QPointer<SiteClock> self(this);
    for (int count = 0; count < kMaxMeasurements; ++count) {
        const qint32 before = m_offsetSeconds;
        const Measurement measurement = measure();
        if (!self)
            return;
        if (measurement == Measurement::Failed) {
            emit clockLabelError(QString::fromLatin1(kErrorConnecting));
            emit statusChanged(QString::fromLatin1(kSyncError));
            emit synchronised(false);
            return;
        }
        if (m_offsetSeconds == before)
            break;
    }
    emit synchronised(true);
}

SiteClock::Measurement SiteClock::measure()
{
    const HttpTransfer::Result download = m_timePage.fetch(timeAddress());
    if (!download.ok)
        return Measurement::Failed;
    const QString page = download.text();
    const QString lower = lowerKeepingPositions(page);

    static const QString marker = lowerKeepingPositions(QStringLiteral("The official eBay Time is now:"));
    const qsizetype at = lower.indexOf(marker);
    if (at < 0)
        return Measurement::Unchanged;
    const qsizetype bold = lower.indexOf(QLatin1String("<b>"), at + marker.size());
    if (bold < 0)
        return Measurement::Unchanged;

    // The time runs from after "<b>" to the blank before the zone word, whose
    // last letter is the "t" of "t</b>" (PST, PDT).
    const qsizetype start = bold + 3;
    const qsizetype zoneEnd = lower.indexOf(QLatin1String("t</b>"), start);
    const qsizetype length = zoneEnd - start - 3;
    if (zoneEnd < 0 || length < 0)
        return Measurement::Failed;

    QString text = collapseBlanks(page.mid(start, length));
    text.remove(QLatin1Char(','));
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        text = text.mid(blank + 1); // the weekday word
    const std::optional<QDateTime> site = readSiteDate(text);
    if (!site)
        return Measurement::Failed;

    // Whole seconds, as the local clock shows them, read after the download.
    QDateTime now = m_clock.localNow();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    const qint64 offset = asWallClock(now).secsTo(asWallClock(*site));
    if (offset < std::numeric_limits<qint32>::min() || offset > std::numeric_limits<qint32>::max())
        return Measurement::Failed;

    m_offsetSeconds = static_cast<qint32>(offset);
    emit offsetChanged(m_offsetSeconds);
    emit statusChanged(QString::fromLatin1(kInSync));
    return Measurement::Measured;
}

QDateTime SiteClock::siteNow(const QDateTime& localNow) const
{
    const QDateTime shifted = asWallClock(localNow).addSecs(m_offsetSeconds);
    return QDateTime(shifted.date(), shifted.time());
}

QString SiteClock::clockText(const QDateTime& localNow) const
{
    return QStringLiteral("Ebay Time: ") + DateText::toCellText(siteNow(localNow));
}

} // namespace quillet
