#pragma once
// The steps the sign-in and the bid placement are made of: wait while the
// program stays responsive, load a page and wait for its document, look for a
// text on the page; and the browser's events traced for the mini browser's
// status bar, progress bar and event log.
//
// Every wait sleeps in a nested event loop (timers, clicks and page events go
// on), has a bound, and ends early, saying so, when the program is ending or
// the page's engine fails.
#include "common/Clock.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>

namespace quillet {

class WebBrowser;

class BrowserAutomation final : public QObject {
    Q_OBJECT
public:
    enum class WaitEnd {
        Done, // waited as long as asked, or the document came
        TimedOut, // no document within the bound
        Ending, // the program is ending: the flow stops here
        EngineFailed, // the page's engine went away
    };
    // How long a document may take to come.
    static constexpr int kPageBoundMs = 60'000;

    explicit BrowserAutomation(WebBrowser& browser, const Clock& clock = Clock::system(), QObject* parent = nullptr);

    WebBrowser& browser() { return m_browser; }
    void setPageBoundMs(int ms) { m_pageBoundMs = ms; }
    int pageBoundMs() const { return m_pageBoundMs; }

    // Waits that long: pending events once, then sleeps to the deadline.
    WaitEnd wait(qint64 milliseconds);
    // Sleeps until the monotonic clock reads at least that.
    WaitEnd waitUntil(qint64 monotonicMs);
    // Loads an address and waits for a document to complete.
    WaitEnd navigateWait(const QString& address);
    struct Found {
        bool found = false;
        WaitEnd end = WaitEnd::Done;
    };
    // Loads an address, bypassing the cache, up to `tries` times until the page
    // contains text, settling up to `settle` seconds after each load.
    Found navigateFind(const QString& address, const QString& text, int settle, int tries);
    // Up to `seconds` one-second waits, stopping once "complete" is set.
    WaitEnd settle(int seconds);
    // Waits in one-second steps while the page is not complete, for at most that long.
    WaitEnd waitForReadyState(int seconds);
    // Waits, within the page bound, for a document to complete since the last
    // navigation started here or since forgetDocument().
    WaitEnd waitForDocument();
    void forgetDocument() { m_documentCame = false; }
    // Does any element's inner markup contain text (letter case ignored)?
    std::optional<bool> pageHasText(const QString& text);
    // Traces one browser event to the event log.
    void logEvent(const QString& name);

    // Set when the most recent traced event was a completed document.
    bool complete() const { return m_complete; }
    void setComplete(bool complete);
    // The address of the most recent completed document since the last navigation.
    QString lastCompleted() const { return m_lastCompleted; }

    // The colour of a screen pixel (red in the low byte); none where the
    // platform lets no screen be read.
    static std::optional<quint32> pixelAt(const QPoint& screenPosition);

    static const QString kDocumentComplete;

signals:
    void statusPanelText(const QString& text); // panel 2
    void elapsedPanelText(const QString& text); // panel 3
    void eventLogged(const QString& name);
    void eventLogCleared();
    // Progress bar shown and busy pointer while a navigation waits.
    void navigationWaiting(bool waiting);
    void progressChanged(int position, int maximum);
    void completeChanged(bool complete);
    // The download ended: the window's caption comes back.
    void captionReset();

private:
    void beginNavigation();
    void endNavigation(qint64 startMs);
    WaitEnd sleepUntil(qint64 deadlineMs);
    void connectEvents();

    WebBrowser& m_browser;
    const Clock& m_clock;
    int m_pageBoundMs = kPageBoundMs;
    bool m_complete = false;
    QString m_lastCompleted;
    bool m_documentCame = false;
    bool m_engineFailed = false;
};

} // namespace quillet
