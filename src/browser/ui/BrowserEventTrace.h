#pragma once
// The browser's events traced for the mini browser's status bar, progress bar,
// "Complete" indicator and event log, for whichever page the view shows.
#include "common/Clock.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>

namespace quillet {

class WebBrowser;

class BrowserEventTrace final : public QObject {
    Q_OBJECT
public:
    explicit BrowserEventTrace(WebBrowser& browser, const Clock& clock = Clock::system(), QObject* parent = nullptr);

    // Traces one browser event to the event log.
    void logEvent(const QString& name);
    // Set when the most recent traced event was a completed document.
    bool complete() const { return m_complete; }
    void setComplete(bool complete);
    // The address of the most recent completed document.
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
    // Progress bar shown and busy pointer while a page loads.
    void navigationWaiting(bool waiting);
    void progressChanged(int position, int maximum);
    void completeChanged(bool complete);
    // The download ended: the window's caption comes back.
    void captionReset();

private:
    void connectEvents();

    WebBrowser& m_browser;
    const Clock& m_clock;
    bool m_complete = false;
    QString m_lastCompleted;
    qint64 m_loadStartMs = -1;
};

} // namespace quillet
