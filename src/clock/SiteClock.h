#pragma once
// The site's clock: how far the site's official time is ahead of the local
// clock, in milliseconds, measured from the official time page, and the clock
// line shown on the main window.
#include "clock/OffsetRefinement.h"
#include "common/Clock.h"
#include "retrieval/HttpTransfer.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

namespace quillet {

class SiteClock final : public QObject {
    Q_OBJECT
public:
    static constexpr auto kSyncStarted = QT_TRANSLATE_NOOP("StatusRow", " Ebay Time Sync Started ... ");
    static constexpr auto kInSync = QT_TRANSLATE_NOOP("StatusRow", " Ebay Time In Sync ");
    static constexpr auto kSyncError = QT_TRANSLATE_NOOP("StatusRow", " Error in Time Sync ");
    static constexpr auto kErrorConnecting = QT_TRANSLATE_NOOP("StatusRow", "Error Connecting");
    // A site whose clock reads differently on every call would otherwise keep
    // the measurement going for ever.
    static constexpr int kMaxMeasurements = 5;

    // timePageTransfer: the transfer instance that fetches the official time page; its
    // stateChanged feeds timePageState.
    explicit SiteClock(HttpTransfer& timePageTransfer, const Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~SiteClock() override;

    // The time server's base address, e.g. "http://viv.ebay.com" (no trailing slash).
    void setTimeBase(const QString& base) { m_timeBase = base; }
    QString timeAddress() const;
    // The most reads that refine the whole-second offset; 0 keeps whole seconds.
    void setRefinementReads(int reads) { m_refinementReads = reads; }

    // Site clock minus local clock.
    qint64 offsetMs() const { return m_offsetMs; }
    // The same to the nearest whole second.
    qint32 offsetSeconds() const;
    float timePageState() const { return m_timePageState; }
    bool measuring() const { return m_measuring; }

    // Starts measuring the offset and returns at once; synchronised tells the
    // end. Whole seconds first, repeated until a measurement agrees with the
    // one before it, then refined from the moment the page's second changes.
    // Reports through statusChanged / clockLabelError. A call while a
    // measurement (or the time page's download) runs only writes the start status.
    void synchronise();

    // Site time now: the local wall-clock time plus the offset.
    QDateTime siteNow(const QDateTime& localNow) const;
    // "Ebay Time: " and site time now, to the second, in the locale's general date-time form.
    QString clockText(const QDateTime& localNow) const;
    QString clockText() const { return clockText(m_clock.localNow()); }

    void setTimePageState(int state) { m_timePageState = static_cast<float>(state); }

signals:
    void statusChanged(const QString& text); // for clockStatusLabel
    void clockLabelError(const QString& text); // for siteClockLabel, until the next clock tick
    void offsetChanged(qint64 offsetMs);
    // A measurement has ended; ok when it measured the offset (a page without
    // the time, or a failure, leaves it as it was).
    void synchronised(bool ok);

private:
    bool downloadBusy() const;
    void measureWholeSeconds();
    void startRefinement();
    void readForRefinement();
    void takeRefinementRead(const HttpTransfer::Result& download);
    qint64 wholeSecondsMs() const;
    qint64 refinedOffsetMs() const;
    void fail();
    void finish(bool ok, qint64 offsetMs);

    QPointer<HttpTransfer> m_timePage;
    const Clock& m_clock;
    QString m_timeBase;
    qint64 m_offsetMs = 0;
    float m_timePageState = 0;
    int m_refinementReads = OffsetRefinement::kMaxReads;

    // The measurement under way.
    bool m_measuring = false;
    int m_measurements = 0;
    bool m_measuredWholeSeconds = false;
    qint32 m_wholeSeconds = 0; // the latest whole-second measurement (or the offset before the first)
    OffsetRefinement m_refinement;
    qint64 m_wallAtStartMs = 0; // the local wall clock and the monotonic clock read together
    qint64 m_monotonicAtStartMs = 0;
    qint64 m_readSentMs = 0; // monotonic
};

} // namespace quillet
