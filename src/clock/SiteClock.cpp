#include "clock/SiteClock.h"

#include "common/DateText.h"
#include "retrieval/DateReaders.h"
#include "retrieval/Inet.h"
#include "retrieval/ItemPage.h"
#include "retrieval/LowerCase.h"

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

SiteClock::SiteClock(Inet& inet2, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_inet(inet2)
    , m_clock(clock)
{
    connect(&m_inet, &Inet::StateChanged, this, &SiteClock::setSyncstate);
}

bool SiteClock::downloadBusy() const
{
    const int state = static_cast<int>(m_syncstate);
    return !(state == Inet::None || state == Inet::ResponseReceived || state == Inet::Disconnected
        || state == Inet::Error || state == Inet::ResponseCompleted);
}

void SiteClock::horaebay()
{
    emit status2Changed(QString::fromLatin1(kSyncStarted));
    if (downloadBusy())
        return;

    QPointer<SiteClock> self(this);
    for (int count = 0; count < kMaxMeasurements; ++count) {
        const qint32 before = m_timeoffset;
        const Measurement measurement = measure();
        if (!self)
            return;
        if (measurement == Measurement::Failed) {
            emit clockLabelError(QString::fromLatin1(kErrorConnecting));
            emit status2Changed(QString::fromLatin1(kSyncError));
            return;
        }
        if (m_timeoffset == before)
            return;
    }
}

SiteClock::Measurement SiteClock::measure()
{
    const Inet::Result download = m_inet.OpenURL(timeAddress());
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

    QString text = cleanspaces(page.mid(start, length));
    text.remove(QLatin1Char(','));
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        text = text.mid(blank + 1); // the weekday word
    const std::optional<QDateTime> site = sitedate(text);
    if (!site)
        return Measurement::Failed;

    // Whole seconds, as the local clock shows them, read after the download.
    QDateTime now = m_clock.localNow();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    const qint64 offset = asWallClock(now).secsTo(asWallClock(*site));
    if (offset < std::numeric_limits<qint32>::min() || offset > std::numeric_limits<qint32>::max())
        return Measurement::Failed;

    m_timeoffset = static_cast<qint32>(offset);
    emit timeoffsetChanged(m_timeoffset);
    emit status2Changed(QString::fromLatin1(kInSync));
    return Measurement::Measured;
}

QDateTime SiteClock::siteNow(const QDateTime& localNow) const
{
    const QDateTime shifted = asWallClock(localNow).addSecs(m_timeoffset);
    return QDateTime(shifted.date(), shifted.time());
}

QString SiteClock::clockText(const QDateTime& localNow) const
{
    return QStringLiteral("Ebay Time: ") + DateText::toCellText(siteNow(localNow));
}

} // namespace quillet
