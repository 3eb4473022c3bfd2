#pragma once
// The check for a newer release: the vendor's site publishes one number in a
// small text file; a number above this program's release shows the main
// window's download link. Runs once at start and then every half hour while
// no bid run is in progress.
#include <QObject>
#include <QString>
#include <functional>

namespace quillet {

class HttpTransfer;

// The digits of "V.1.7.0" run together.
inline constexpr int kReleaseNumber = 170;
inline constexpr int kMinutesBetweenChecks = 30;

// "<vendor>/download/version.txt"; empty when there is no vendor site.
QString versionFileUrl(const QString& vendorBase);
// "<vendor>/download.htm"; empty when there is no vendor site.
QString downloadPageUrl(const QString& vendorBase);
// True when the leading number of the published text (blanks skipped, a
// decimal point part of the number, 0 without one) is above kReleaseNumber.
bool announcesNewerRelease(const QString& publishedText);

class VersionCheck final : public QObject {
    Q_OBJECT
public:
    // Starts fetching a page and returns at once; the text comes to the
    // callback, empty when the download fails.
    using TextDone = std::function<void(const QString& text)>;
    using FetchText = std::function<void(const QString& url, TextDone done)>;

    VersionCheck(FetchText fetch, std::function<QString()> vendorBase, QObject* parent = nullptr);

    // One minute has passed (the check timer's tick). True when a check is due
    // now; the caller runs check() after its tick has returned, since a tick
    // never waits. During a bid run the count keeps growing and the check waits.
    bool minutePassed(bool bidRunning);
    int minutesSinceCheck() const { return m_ticks; }

    // Starts downloading the version file and returns at once; emits
    // newerReleaseFound when it announces a newer release, then checkEnded.
    // Failures count as "no newer release". A check asked for while one runs
    // returns at once.
    void check();
    bool checking() const { return m_checking; }

signals:
    void newerReleaseFound();
    void checkEnded();

private:
    FetchText m_fetch;
    std::function<QString()> m_vendorBase;
    int m_ticks = 0;
    bool m_checking = false;
};

// Fetches through `transfer`: the body's text for a successful answer, empty
// for a failed download or an error page.
VersionCheck::FetchText fetchThrough(HttpTransfer& transfer);

} // namespace quillet
