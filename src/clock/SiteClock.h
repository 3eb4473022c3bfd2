#pragma once
// The site's clock: how many whole seconds the site's official time is ahead
// of the local clock (offsetSeconds), measured from the official time page, and
// the clock line shown on the main window.
#include "common/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QString>

namespace quillet {

class HttpTransfer;

class SiteClock final : public QObject {
    Q_OBJECT
public:
    static constexpr auto kSyncStarted = " Ebay Time Sync Started ... ";
    static constexpr auto kInSync = " Ebay Time In Sync ";
    static constexpr auto kSyncError = " Error in Time Sync ";
    static constexpr auto kErrorConnecting = "Error Connecting";
    // A site whose clock reads differently on every call would otherwise keep
    // the measurement going for ever.
    static constexpr int kMaxMeasurements = 5;

    // timePageTransfer: the transfer instance that fetches the official time page; its
    // stateChanged feeds timePageState.
    explicit SiteClock(HttpTransfer& timePageTransfer, const Clock& clock = Clock::system(), QObject* parent = nullptr);

    // The time server's base address, e.g. "http://viv.ebay.com" (no trailing slash).
    void setTimeBase(const QString& base) { m_timeBase = base; }
    QString timeAddress() const;

    qint32 offsetSeconds() const { return m_offsetSeconds; }
    qint64 offsetMs() const { return qint64(m_offsetSeconds) * 1000; }
    float timePageState() const { return m_timePageState; }

    // Measures the offset, repeating until a measurement agrees with the
    // offset it replaced. Reports through statusChanged / clockLabelError.
    void synchronise();

    // Site time now: the local wall-clock time plus offsetSeconds seconds.
    QDateTime siteNow(const QDateTime& localNow) const;
    // "Ebay Time: " and site time now in the locale's general date-time form.
    QString clockText(const QDateTime& localNow) const;
    QString clockText() const { return clockText(m_clock.localNow()); }

    void setTimePageState(int state) { m_timePageState = static_cast<float>(state); }

signals:
    void statusChanged(const QString& text); // for clockStatusLabel
    void clockLabelError(const QString& text); // for siteClockLabel, until the next clock tick
    void offsetChanged(qint32 offsetSeconds);
    // A measurement asked for by synchronise() has ended.
    void synchronised(bool ok);

private:
    enum class Measurement { Failed, Unchanged, Measured };
    Measurement measure();
    bool downloadBusy() const;

    HttpTransfer& m_timePage;
    const Clock& m_clock;
    QString m_timeBase;
    qint32 m_offsetSeconds = 0;
    float m_timePageState = 0;
};

} // namespace quillet
