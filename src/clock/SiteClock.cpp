#include "clock/SiteClock.h"

#include "common/DateText.h"
#include "retrieval/HttpTransfer.h"
#include "site/SiteAddresses.h"
#include "site/TimePage.h"

#include <QTimer>
#include <algorithm>
#include <limits>
#include <optional>

namespace quillet {

namespace {

// Date-times here are wall-clock readings of two different clocks; they are
// compared and shifted field by field, never through a time zone.
QDateTime asWallClock(const QDateTime& when)
{
    return QDateTime(when.date(), when.time(), Qt::UTC);
}

qint64 wallClockMs(const QDateTime& when)
{
    return asWallClock(when).toMSecsSinceEpoch();
}

bool fitsWholeSeconds(qint64 offsetMs)
{
    const qint64 seconds = offsetMs / 1000;
    return seconds >= std::numeric_limits<qint32>::min() && seconds <= std::numeric_limits<qint32>::max();
}

} // namespace

SiteClock::SiteClock(HttpTransfer& timePageTransfer, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_timePage(&timePageTransfer)
    , m_clock(clock)
{
    connect(&timePageTransfer, &HttpTransfer::stateChanged, this, &SiteClock::setTimePageState);
}

SiteClock::~SiteClock()
{
    if (m_measuring && m_timePage)
        m_timePage->cancel();
}

QString SiteClock::timeAddress() const
{
    return officialTimeAddress(m_timeBase);
}

qint32 SiteClock::offsetSeconds() const
{
    // To the nearest second, halves away from zero.
    const qint64 seconds = m_offsetMs >= 0 ? (m_offsetMs + 500) / 1000 : -((-m_offsetMs + 500) / 1000);
    return static_cast<qint32>(
        std::clamp<qint64>(seconds, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

bool SiteClock::downloadBusy() const
{
    const int state = static_cast<int>(m_timePageState);
    return !(state == HttpTransfer::None || state == HttpTransfer::ResponseReceived
        || state == HttpTransfer::Disconnected || state == HttpTransfer::Error
        || state == HttpTransfer::ResponseCompleted);
}

void SiteClock::synchronise()
{
    emit statusChanged(QString::fromLatin1(kSyncStarted));
    if (m_measuring || downloadBusy() || !m_timePage)
        return;
    m_measuring = true;
    m_measurements = 0;
    m_measuredWholeSeconds = false;
    m_wholeSeconds = offsetSeconds();
    measureWholeSeconds();
}

// One whole-second measurement, as the site's clock line has always been read:
// the local clock cut to the second, read after the download.
void SiteClock::measureWholeSeconds()
{
    ++m_measurements;
    QPointer<SiteClock> self(this);
    m_timePage->start(timeAddress(), [self](const HttpTransfer::Result& download) {
        if (!self)
            return;
        // An error page (404 and the like) tells no time, whatever it shows.
        const PageTime page = download.ok && download.httpStatus < 400 ? readTimePage(download.text()) : PageTime {};
        // A page without the time says the measurement failed, unless an
        // earlier measurement of this call read it: that one stands.
        if (page.kind == PageTime::Kind::Failed
            || (page.kind == PageTime::Kind::NoMarker && !self->m_measuredWholeSeconds)) {
            self->fail();
            return;
        }
        if (page.kind == PageTime::Kind::NoMarker) {
            self->startRefinement();
            return;
        }
        QDateTime now = self->m_clock.localNow();
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        const qint64 offset = asWallClock(now).secsTo(asWallClock(page.site));
        if (offset < std::numeric_limits<qint32>::min() || offset > std::numeric_limits<qint32>::max()) {
            self->fail();
            return;
        }
        const qint32 before = self->m_wholeSeconds;
        self->m_wholeSeconds = static_cast<qint32>(offset);
        self->m_measuredWholeSeconds = true;
        emit self->statusChanged(QString::fromLatin1(kInSync));
        if (!self)
            return;
        if (self->m_wholeSeconds == before || self->m_measurements >= kMaxMeasurements)
            self->startRefinement();
        else
            self->measureWholeSeconds();
    });
}

void SiteClock::startRefinement()
{
    if (m_refinementReads <= 0) {
        finish(true, wholeSecondsMs());
        return;
    }
    m_refinement = OffsetRefinement(std::min(m_refinementReads, OffsetRefinement::kMaxReads));
    // Reads are stamped on the monotonic clock and placed on the local wall
    // clock through this one pair of readings.
    m_wallAtStartMs = wallClockMs(m_clock.localNow());
    m_monotonicAtStartMs = m_clock.monotonicMs();
    readForRefinement();
}

// One read of the refinement; each starts kReadSpacingMs after the one before it.
void SiteClock::readForRefinement()
{
    if (!m_timePage) {
        finish(true, refinedOffsetMs());
        return;
    }
    m_readSentMs = m_clock.monotonicMs();
    QPointer<SiteClock> self(this);
    m_timePage->start(timeAddress(), [self](const HttpTransfer::Result& download) {
        if (self)
            self->takeRefinementRead(download);
    });
}

void SiteClock::takeRefinementRead(const HttpTransfer::Result& download)
{
    const qint64 received = m_clock.monotonicMs();
    const PageTime page = download.ok ? readTimePage(download.text()) : PageTime {};
    // A read that fails ends the refinement with what it has.
    if (page.kind != PageTime::Kind::Read) {
        finish(true, refinedOffsetMs());
        return;
    }
    const auto wall = [this](qint64 monotonic) { return m_wallAtStartMs + (monotonic - m_monotonicAtStartMs); };
    m_refinement.addRead(wallClockMs(page.site), wall(m_readSentMs), wall(received));
    if (m_refinement.done()) {
        finish(true, refinedOffsetMs());
        return;
    }
    const qint64 spent = received - m_readSentMs;
    QTimer::singleShot(
        std::max<qint64>(0, OffsetRefinement::kReadSpacingMs - spent), this, &SiteClock::readForRefinement);
}

qint64 SiteClock::wholeSecondsMs() const
{
    return qint64 { m_wholeSeconds } * 1000;
}

qint64 SiteClock::refinedOffsetMs() const
{
    if (!m_refinement.hasReads() || !fitsWholeSeconds(m_refinement.offsetMs()))
        return wholeSecondsMs();
    return m_refinement.offsetMs();
}

void SiteClock::fail()
{
    // Whole-second measurements made before the failure still count.
    const qint64 kept = m_measuredWholeSeconds ? wholeSecondsMs() : m_offsetMs;
    m_measuring = false;
    if (kept != m_offsetMs) {
        m_offsetMs = kept;
        emit offsetChanged(m_offsetMs);
    }
    QPointer<SiteClock> self(this);
    emit clockLabelError(QString::fromLatin1(kErrorConnecting));
    if (self)
        emit statusChanged(QString::fromLatin1(kSyncError));
    if (self)
        emit synchronised(false);
}

void SiteClock::finish(bool ok, qint64 offsetMs)
{
    m_measuring = false;
    QPointer<SiteClock> self(this);
    if (ok) {
        m_offsetMs = offsetMs;
        emit offsetChanged(m_offsetMs);
    }
    if (self)
        emit synchronised(ok);
}

QDateTime SiteClock::siteNow(const QDateTime& localNow) const
{
    const QDateTime shifted = asWallClock(localNow).addMSecs(m_offsetMs);
    return QDateTime(shifted.date(), shifted.time());
}

QString SiteClock::clockText(const QDateTime& localNow) const
{
    QDateTime site = siteNow(localNow);
    site.setTime(QTime(site.time().hour(), site.time().minute(), site.time().second()));
    return QStringLiteral("Ebay Time: ") + DateText::toCellText(site);
}

} // namespace quillet
