// The windows in light and dark themes: every text the user reads, in the
// list rows of each state and on the window, differs from what it is drawn on
// by at least 4.5:1 in luminance, read from the pixels drawn.
#include "bidding/ui/BidDialog.h"
#include "common/Contrast.h"
#include "common/Lifecycle.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/WatchListView.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/DarkPalette.h"
#include "support/EventWait.h"
#include "support/NamedChild.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"
#include "upkeep/ui/BrowserSettingsWarning.h"
#include "watchlist/WatchListModel.h"
#include "widgets/ReadableText.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMap>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// The contrast of a patch of pixels: its most frequent colour is what the
// text sits on, the pixel farthest from it the text's own colour.
struct Patch {
    QColor background;
    QColor text;
    double contrast() const { return contrastRatio(background, text); }
};

Patch readPatch(const QImage& image, const QRect& rect)
{
    QMap<QRgb, int> counts;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            counts[image.pixel(x, y)] += 1;
    }
    Patch patch;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            patch.background = QColor(it.key());
        }
    }
    patch.text = patch.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (contrastRatio(QColor(it.key()), patch.background) > patch.contrast())
            patch.text = QColor(it.key());
    }
    return patch;
}

// Where a widget's text is drawn, in the coordinates of its window.
QRect textArea(QWidget* widget)
{
    QRect area = widget->rect();
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        area = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    return QRect(widget->mapTo(widget->window(), area.topLeft()), area.size());
}

std::string describe(const Patch& patch)
{
    return patch.text.name().toStdString() + " on " + patch.background.name().toStdString() + " ("
        + std::to_string(patch.contrast()) + ":1)";
}

class Theme : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        Lifecycle::resetForTests();
        savedPalette = QApplication::palette();
        if (dark())
            QApplication::setPalette(darkPalette());
    }

    void TearDown() override
    {
        app.reset();
        QApplication::setPalette(savedPalette);
        Lifecycle::resetForTests();
    }

    bool dark() const { return GetParam(); }

    // Every text of the window's widgets reads on what it is drawn on.
    void expectReadable(QWidget* window, const QList<QWidget*>& widgets)
    {
        const QImage shot = window->grab().toImage();
        for (QWidget* widget : widgets) {
            const Patch patch = readPatch(shot, textArea(widget));
            EXPECT_GE(patch.contrast(), kReadableContrast)
                << widget->objectName().toStdString() << ": " << describe(patch);
        }
    }

    TempEnvironment env;
    QPalette savedPalette;
    std::unique_ptr<Application> app;
};

} // namespace

TEST_P(Theme, RowsOfEveryStateAndTheWindowsTextsRead)
{
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, closedSite());
        writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw"));
        for (const char* item : { "101", "102", "103", "104", "105", "106" }) {
            const QString key = Keys::item(QString::fromLatin1(item));
            store.writeText(key, QStringLiteral("Title"), QStringLiteral("Item number ") + QString::fromLatin1(item));
        }
    }
    app = std::make_unique<Application>();
    ASSERT_TRUE(app->start(QStringLiteral("/show")));
    MainWindow& w = app->mainWindow();
    WatchListModel& model = app->model();
    // The read at start finds no site; after it nothing but this test paints the rows.
    ASSERT_TRUE(waitUntil([&] { return !named<QLabel>(w, "lblstatus1")->text().isEmpty() && !w.busy(); }, 20));
    app->tickTimer().stop();
    app->colourTimer().stop();
    // The states as a colouring tick leaves them, and a row highlighted while read.
    const quint32 colours[] = { RowColours::kWhite, RowColours::kRed, RowColours::kCyan, RowColours::kGreen,
        RowColours::kWhite, RowColours::kWhite };
    ASSERT_EQ(model.rowCount(), 6);
    for (int i = 1; i <= model.rowCount(); ++i)
        model.setCell(i, Column::Colour, QString::number(colours[i - 1]));
    model.highlightRow(5, 16711680u); // blue
    named<WatchListView>(w, "lstWatching")->selectionModel()->clear();
    w.resize(w.width(), std::max(w.height(), 500));
    QApplication::processEvents();

    WatchListView* list = named<WatchListView>(w, "lstWatching");
    const QImage rows = list->viewport()->grab().toImage();
    for (int i = 1; i <= model.rowCount(); ++i) {
        const QRect cell = list->visualRect(model.index(i - 1, columnIndex(Column::Title)));
        ASSERT_TRUE(rows.rect().contains(cell)) << "row " << i;
        const Patch patch = readPatch(rows, cell.adjusted(1, 1, -1, -1));
        EXPECT_GE(patch.contrast(), kReadableContrast) << "row " << i << ": " << describe(patch);
        // The Color cells keep their numbers whatever the theme.
        if (i != 5) {
            EXPECT_EQ(model.cell(i, Column::Colour), QString::number(colours[i - 1]));
        }
    }

    // The window's own texts, the clock label red while it measures, the new version link.
    named<QLabel>(w, "Label4")->show();
    QList<QWidget*> texts;
    for (const char* name : { "Label1", "Label3", "Label4", "Label5", "lblstatus1", "Check1", "Check2", "SnipCancel" })
        texts << w.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_FALSE(texts.contains(nullptr));
    QApplication::processEvents();
    expectReadable(&w, texts);
    const QString artifacts = qEnvironmentVariable("QUILLET_TEST_ARTIFACTS");
    if (!artifacts.isEmpty())
        w.grab().save(
            artifacts + (dark() ? QStringLiteral("/main-window-dark.png") : QStringLiteral("/main-window-light.png")));
    showTextIn(named<QLabel>(w, "Label3"), Qt::red);
    expectReadable(&w, { named<QLabel>(w, "Label3") });

    // A theme changed while the program runs: the coloured texts follow.
    QApplication::setPalette(dark() ? savedPalette : darkPalette());
    QApplication::processEvents();
    QApplication::processEvents();
    expectReadable(&w, texts);
}

TEST_P(Theme, DialogsWithColouredTextsRead)
{
    SettingsStore store(env.storePath());
    BrowserSettingsWarning warning(store);
    warning.show();
    QList<QWidget*> warningTexts;
    for (const char* name : { "detectedLabel", "reassuranceLabel" })
        warningTexts << warning.findChild<QLabel*>(QString::fromLatin1(name));
    ASSERT_FALSE(warningTexts.contains(nullptr));
    QApplication::processEvents();
    expectReadable(&warning, warningTexts);

    WatchListModel model;
    model.appendRow(WatchRow::added(QStringLiteral("1001"), QStringLiteral("Vase"), QStringLiteral("$9.50")));
    BidDialog dialog(model, [] { return 1; });
    dialog.show();
    QApplication::processEvents();
    expectReadable(&dialog, { dialog.noteLabel() });
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, Theme, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& test) { return test.param ? "Dark" : "Light"; });
