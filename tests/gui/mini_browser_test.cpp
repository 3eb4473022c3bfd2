// The mini browser window and its browser with the real engine over loopback:
// address history, the address box, closing, the status bar and indicators,
// the document access by name then id, the cache bypass, the navigation guard,
// and the cache purge over the engine's own cache folder.
#include "browser/CachePurge.h"
#include "browser/CacheWalk.h"
#include "browser/ui/BrowserEventTrace.h"
#include "browser/ui/BrowserPage.h"
#include "browser/ui/BrowserProfile.h"
#include "browser/ui/MiniBrowserWindow.h"
#include "browser/ui/WebBrowser.h"
#include "common/Lifecycle.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// Runs the Qt event loop until the predicate holds or the bound elapses, and returns the
// predicate's final value, so a timeout yields false. The loop is needed because network, engine
// and signal delivery all progress only while events are processed.
bool serveUntil(const std::function<bool()>& done, int boundMs = 20000)
{
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(boundMs);
    QTimer poll;
    // Checked every 20 ms: the loop quits once the predicate holds, or once the single-shot bound
    // has fired and is no longer active.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || !bound.isActive())
            loop.quit();
    });
    poll.start(20);
    // Skips the loop when the condition already holds, so an already-finished wait returns at
    // once.
    if (!done())
        loop.exec();
    return done();
}

// Wraps the body in a page titled T and adds a one-hour max-age, so the engine may answer repeat
// loads from its cache; the cache tests count server hits on this basis.
HttpResponse cacheablePage(const QByteArray& body)
{
    HttpResponse response = HttpResponse::page("<html><head><title>T</title></head><body>" + body + "</body></html>");
    response.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
    return response;
}

// Each test gets a fresh loopback site serving /a, /b and /c, a new browser profile and a hidden
// window built over it.
class MiniBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Lifecycle::resetForTests();
        ASSERT_TRUE(site.isListening());
        // Each path serves its own body, for example /a serves "page /a".
        for (const char* path : { "/a", "/b", "/c" })
            site.route(path, cacheablePage(QByteArray("page ") + path));
        // The profile is created before the window because the window is constructed from it.
        profile = createBrowserProfile();
        window = std::make_unique<MiniBrowserWindow>(*profile);
    }

    void TearDown() override
    {
        // The window goes before the profile it was built from.
        window.reset();
        profile.reset();
    }

    QString url(const char* path) const { return site.url(QString::fromLatin1(path)); }
    BrowserEventTrace& trace() { return window->eventTrace(); }
    WebBrowser& browser() { return window->browser(); }

    // Loads the address on the shown page and waits for its document.
    bool load(const QString& address, bool bypassCache = false)
    {
        int documents = 0;
        // Connected before navigating, so a document that completes quickly is still counted.
        const auto c = QObject::connect(&browser(), &WebBrowser::documentComplete, [&] { ++documents; });
        browser().navigate(address, bypassCache);
        const bool came = serveUntil([&] { return documents > 0; });
        // Disconnected before returning, because the lambda holds a reference to the local
        // counter.
        QObject::disconnect(c);
        return came;
    }

    // A script's answer on the shown page.
    std::optional<QVariant> evaluate(const QString& script)
    {
        bool answered = false;
        std::optional<QVariant> value;
        // The answer arrives asynchronously; if none comes within the bound, the result stays
        // empty.
        browser().shownPage().evaluate(script, [&](const std::optional<QVariant>& v) {
            answered = true;
            value = v;
        });
        serveUntil([&] { return answered; });
        return value;
    }
    // Address box items in order, index 0 being the most recent.
    QStringList history() const
    {
        QStringList entries;
        for (int i = 0; i < window->addressBox()->count(); ++i)
            entries << window->addressBox()->itemText(i);
        return entries;
    }

    TempEnvironment env;
    LoopbackHttpServer site;
    std::unique_ptr<QWebEngineProfile> profile;
    std::unique_ptr<MiniBrowserWindow> window;
};

} // namespace

TEST_F(MiniBrowserTest, WindowLooksAsItShould)
{
    // Object names, caption, size and child names are fixed values checked exactly; no minimize or
    // maximize button is allowed.
    EXPECT_EQ(window->objectName(), QStringLiteral("frmBrowser"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillet Sniper - Mini Browser"));
    EXPECT_EQ(window->size(), QSize(631, 451));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    for (const char* name : { "WebBrowser1", "cboAddress", "StatusBar1", "ProgressBar1", "complete", "Text1" })
        EXPECT_NE(window->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(window->completeBox()->text(), QStringLiteral("Complete"));
    EXPECT_TRUE(window->addressBox()->isEditable());
    EXPECT_EQ(window->addressBox()->count(), 0);
    EXPECT_TRUE(browser().ownPage().silent());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->busyTimer().interval(), 5);
    EXPECT_EQ(window->pointerTimer().interval(), 100);
}

TEST_F(MiniBrowserTest, HistoryKeepsEachAddressOnceMostRecentFirst)
{
    struct Step {
        const char* path;
        QStringList expected;
    };
    // Each step loads one path and gives the expected history afterwards: a repeated address is
    // not added twice, and revisiting /a moves it back to the top, dropping nothing.
    const Step steps[] = {
        { "/a", { url("/a") } },
        { "/a", { url("/a") } },
        { "/b", { url("/b"), url("/a") } },
        { "/c", { url("/c"), url("/b"), url("/a") } },
        { "/a", { url("/a"), url("/c"), url("/b") } },
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(load(url(step.path))) << step.path;
        // History may update after the document completes, so this waits up to five seconds; the
        // check below reports any mismatch.
        serveUntil([&] { return history() == step.expected; }, 5000);
        EXPECT_EQ(history(), step.expected) << step.path;
        EXPECT_EQ(window->addressBox()->currentText(), url(step.path));
        EXPECT_TRUE(window->eventLog()->toPlainText().contains(QStringLiteral("WebBrowser1_NavigateComplete2\n")))
            << qPrintable(window->eventLog()->toPlainText());
    }
    // Entering the history never navigated again: each load came from one request at most.
    EXPECT_LE(site.hits("/c"), 1);
}

TEST_F(MiniBrowserTest, AddressBoxNavigatesOnEnterAndCaptionComesBack)
{
    window->show();
    QLineEdit* edit = window->addressBox()->lineEdit();
    edit->setText(url("/b"));
    // Pressing Return starts the busy timer at once, before any loading happens.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(window->busyTimer().isActive());
    // Done when the browser reports /b and the busy timer has stopped, which is when the caption
    // is expected back.
    ASSERT_TRUE(serveUntil([&] { return browser().locationUrl() == url("/b") && !window->busyTimer().isActive(); }));
    EXPECT_EQ(window->windowTitle(), MiniBrowserWindow::kCaption);
    EXPECT_EQ(site.hits("/b"), 1) << "Enter navigates once";
    EXPECT_EQ(history(), QStringList { url("/b") });

    // An empty box asks for an empty address: nothing loads, and nothing breaks.
    edit->clear();
    // Return on an empty box must still stop the busy timer and restore the caption.
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(serveUntil([&] { return !window->busyTimer().isActive(); }));
    EXPECT_EQ(window->windowTitle(), MiniBrowserWindow::kCaption);
}

TEST_F(MiniBrowserTest, ClosingOnlyHidesAndThePointerPanelRunsOnlyWhileShown)
{
    // The pointer timer is off while the window is hidden and starts when it is shown.
    EXPECT_FALSE(window->pointerTimer().isActive());
    ASSERT_TRUE(load(url("/a")));
    window->show();
    EXPECT_TRUE(window->pointerTimer().isActive());
    ASSERT_TRUE(serveUntil([&] { return !window->statusPanel(1)->text().isEmpty(); }));
    // Once the timer has ticked, panel 1 holds text containing a comma.
    EXPECT_TRUE(window->statusPanel(1)->text().contains(QLatin1Char(',')));

    // Accepts either outcome of close: refused, or accepted with the window hidden; the next lines
    // require it hidden and the timer stopped.
    EXPECT_TRUE(window->close() == false || !window->isVisible());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->pointerTimer().isActive());
    window->show();
    // Showing again keeps the page and the history from before the hide.
    EXPECT_EQ(browser().locationUrl(), url("/a")) << "same page after showing again";
    EXPECT_EQ(history(), QStringList { url("/a") });

    // The shutdown path must also leave the window hidden and the pointer timer stopped.
    window->closeForShutdown();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->pointerTimer().isActive());
}

TEST_F(MiniBrowserTest, StatusBarProgressAndCompleteFollowTheEvents)
{
    ASSERT_TRUE(load(url("/a")));
    // After a load, panel 3 reads "Elapsed: ... seconds" and the progress bar is hidden.
    EXPECT_TRUE(window->statusPanel(3)->text().startsWith(QLatin1String("Elapsed: ")));
    EXPECT_TRUE(window->statusPanel(3)->text().endsWith(QLatin1String(" seconds")));
    EXPECT_FALSE(window->progressBar()->isVisible());
    EXPECT_TRUE(trace().complete());
    EXPECT_TRUE(window->completeBox()->isChecked());
    EXPECT_EQ(trace().lastCompleted(), url("/a"));
    const QStringList log = window->eventLog()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(log.isEmpty());
    // The last logged event must be the document completion, with both download events logged
    // earlier.
    EXPECT_EQ(log.last(), QStringLiteral("WebBrowser1_DocumentComplete"));
    EXPECT_TRUE(log.contains(QStringLiteral("WebBrowser1_DownloadBegin")));
    EXPECT_TRUE(log.contains(QStringLiteral("WebBrowser1_DownloadComplete")));

    // Any later traced event clears "complete"; a status text "Done" is not shown.
    trace().logEvent(QStringLiteral("WebBrowser1_TitleChange"));
    EXPECT_FALSE(trace().complete());
    EXPECT_FALSE(window->completeBox()->isChecked());
    const QString panel = window->statusPanel(2)->text();
    // Signals are emitted straight from the test to drive the window without the engine.
    emit browser().statusTextChange(QStringLiteral("Done"));
    EXPECT_EQ(window->statusPanel(2)->text(), panel);
    emit browser().statusTextChange(QStringLiteral("http://link.test/"));
    EXPECT_EQ(window->statusPanel(2)->text(), QStringLiteral("http://link.test/"));
    const int position = window->progressBar()->value();
    // A progress change with a maximum of zero leaves the bar's value as it was.
    emit browser().progressChange(5, 0);
    EXPECT_EQ(window->progressBar()->value(), position);
}

TEST_F(MiniBrowserTest, ElementsByNameThenIdValuesAndTextSearch)
{
    // The field named "both" and the different field with id "both" test lookup order: the name is
    // tried first, then the id.
    site.route("/form",
        HttpResponse::page("<html><body><form name=\"F\" id=\"formId\" method=\"get\" action=\"/done\">"
                           "<input id=\"onlyId\" value=\"x\"><input name=\"both\" value=\"n\">"
                           "<input id=\"both\" value=\"i\"><input type=\"checkbox\" name=\"box\" checked>"
                           "<p>Keep ME signed in</p></form></body></html>"));
    // Only named, enabled fields are submitted: onlyId has no name, the id-only "both" field is
    // not sent, and the checkbox is unchecked below, so the GET query is exactly both=named.
    site.route("/done?both=named", HttpResponse::page("<html><body>sent</body></html>"));
    ASSERT_TRUE(load(url("/form")));
    EXPECT_EQ(browser().readyState(), WebBrowser::kReadyStateComplete);
    // A missing answer becomes an invalid QVariant, which fails every comparison below.
    const auto answer = [this](const QString& script) { return evaluate(script).value_or(QVariant()); };
    EXPECT_EQ(answer(BrowserPage::setValueScript(QStringLiteral("onlyId"), QStringLiteral("by id"))), true);
    EXPECT_EQ(answer(BrowserPage::setValueScript(QStringLiteral("both"), QStringLiteral("named"))), true);
    EXPECT_EQ(answer(QStringLiteral("document.getElementById('both').value")).toString(), QStringLiteral("i"))
        << "the name wins over the id";
    // An unknown name or id gives false instead of a script error.
    EXPECT_EQ(answer(BrowserPage::setValueScript(QStringLiteral("missing"), QStringLiteral("v"))), false);
    EXPECT_EQ(answer(BrowserPage::setCheckedScript(QStringLiteral("box"), false)), true);
    EXPECT_EQ(answer(QStringLiteral("document.getElementsByName('box')[0].checked")).toBool(), false);
    // Quotes, a backslash, a newline and a closing script tag are passed as data; no element has
    // that name, so the answer is false.
    EXPECT_EQ(
        answer(BrowserPage::setValueScript(QStringLiteral("x\"); alert(1); (\""), QStringLiteral("'\\\n</script>"))),
        false)
        << "texts go in as literals";
    // The text search ignores case: "keep me SIGNED in" matches "Keep ME signed in".
    EXPECT_EQ(answer(BrowserPage::anyElementContainsScript(QStringLiteral("keep me SIGNED in"))), true);
    EXPECT_EQ(answer(BrowserPage::anyElementContainsScript(QStringLiteral("not on the page"))), false);
    // "both" resolves to an input, not a form, so nothing is submitted.
    EXPECT_EQ(answer(BrowserPage::submitFormScript(QStringLiteral("both"))), false) << "not a form";
    int documents = 0;
    QObject::connect(&browser(), &WebBrowser::documentComplete, [&] { ++documents; });
    // The form is found by its id and submitted; the resulting document completion is awaited
    // next.
    EXPECT_EQ(answer(BrowserPage::submitFormScript(QStringLiteral("formId"))), true);
    EXPECT_TRUE(serveUntil([&] { return documents > 0; }));
    EXPECT_EQ(site.hits("/done?both=named"), 1);
}

TEST_F(MiniBrowserTest, NavigationGuardRefuses)
{
    QList<QUrl> asked;
    // The guard is asked with the target address and refuses any path ending in /b.
    browser().setNavigationGuard([&](const QUrl&, const QUrl& to, bool) {
        asked << to;
        return !to.path().endsWith(QLatin1String("/b"));
    });
    ASSERT_TRUE(load(url("/a")));
    // A refused navigation ends like a failed load.
    EXPECT_TRUE(load(url("/b")));
    // The refused address never reaches the site, and the location stays on /a.
    EXPECT_EQ(site.hits("/b"), 0);
    EXPECT_EQ(browser().locationUrl(), url("/a"));
    EXPECT_TRUE(asked.contains(QUrl(url("/b"))));
}

TEST_F(MiniBrowserTest, CacheBypassAndPurgeOverTheEnginesCache)
{
    site.route("/ebay/item", cacheablePage("site page"));
    site.route("/other", cacheablePage("other page"));
    // Loaded once each, then again from the cache.
    for (const char* path : { "/ebay/item", "/other", "/a", "/ebay/item", "/other", "/a" })
        ASSERT_TRUE(load(url(path))) << path;
    EXPECT_EQ(site.hits("/ebay/item"), 1);
    EXPECT_EQ(site.hits("/other"), 1);

    // Bypassing the cache fetches from the site.
    ASSERT_TRUE(load(url("/other"), true));
    EXPECT_EQ(site.hits("/other"), 2);

    // The purge removes the site's entry only; its next load goes to the site.
    const QString folder = browserCacheDataFolder();
    // The engine writes cache entries on its own schedule, so this waits until a walk of the cache
    // folder finds the entry for the site page.
    ASSERT_TRUE(serveUntil([&] {
        SimpleCacheFolder walk(folder);
        for (bool more = walk.findFirst(); more; more = walk.findNext()) {
            if (walk.url() == url("/ebay/item"))
                return true;
        }
        return false;
    })) << qPrintable(folder);
    // The purge returns how many entries it removed, at least the one found above.
    EXPECT_GE(purgeBrowserCache(), 1);
    ASSERT_TRUE(load(url("/a")));
    ASSERT_TRUE(load(url("/ebay/item")));
    // Its entry was purged, so the site page goes back to the server: two hits.
    EXPECT_EQ(site.hits("/ebay/item"), 2);
    ASSERT_TRUE(load(url("/a")));
    // /a still has a single hit after all its loads, so the purge left its entry in the cache.
    EXPECT_EQ(site.hits("/a"), 1);
}
