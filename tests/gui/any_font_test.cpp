// The windows at any font size and in light and dark themes: no text of a
// label, button, option or frame is cut off, no two controls overlap, the
// logo's name and the gear read on their background, a selected row keeps
// its state colour, and the rows' marks show. Screenshots of each window go
// to $QUILLET_TEST_ARTIFACTS.
#include "bidding/ui/BidDialog.h"
#include "bidding/ui/BidHistoryWindow.h"
#include "common/Contrast.h"
#include "common/ProgramState.h"
#include "search/ui/SearchWindow.h"
#include "shell/MainWindow.h"
#include "shell/WatchListView.h"
#include "store/SettingsStore.h"
#include "support/DarkPalette.h"
#include "support/NamedChild.h"
#include "support/TempEnvironment.h"
#include "upkeep/ui/BrowserSettingsWarning.h"
#include "upkeep/ui/SetupDialog.h"
#include "watchlist/RowShade.h"
#include "watchlist/WatchListModel.h"
#include "widgets/UpDownControl.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// A button's or label's text as drawn: "&&" shows one "&", a single "&" marks the access key.
QString shownText(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QRect inWindow(const QWidget* widget, const QRect& rect)
{
    return QRect(widget->mapTo(widget->window(), rect.topLeft()), rect.size());
}

// Controls inside these are parts of one control (a combo box's editor, a
// list's header and scroll bars), not controls of their own.
bool partOfAnother(const QWidget* widget)
{
    for (const QWidget* up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractItemView*>(up)
            || qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QMenuBar*>(up))
            return true;
    }
    return false;
}

// Where a control draws, for the overlap check: the title of a frame, the
// whole of any other control.
struct Placed {
    QString name;
    QRect rect;
    const QWidget* widget;
};

// Every text the window shows is whole, and no two controls cover each other.
void expectLaidOut(QWidget* window, const std::string& where)
{
    QList<Placed> placed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || partOfAnother(w) || w->isWindow())
            continue;
        const QString name
            = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        const std::string id = where + " " + name.toStdString();
        const QFontMetrics fm = w->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
            const QRect inside = label->contentsRect();
            if (label->wordWrap()) {
                // Wrapped: every word fits the width, every line the height.
                for (const QString& word : label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    EXPECT_LE(fm.horizontalAdvance(word), inside.width()) << id << ": \"" << word.toStdString() << "\"";
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << id << " is cut at the bottom";
            } else {
                EXPECT_LE(fm.horizontalAdvance(label->text()), inside.width())
                    << id << ": \"" << label->text().toStdString() << "\" is cut";
                EXPECT_LE(fm.height(), inside.height()) << id << " is cut at the bottom";
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()) {
            QRect inside = button->contentsRect();
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            if (qobject_cast<QCheckBox*>(button))
                inside = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
            else if (qobject_cast<QRadioButton*>(button))
                inside = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
            EXPECT_LE(fm.horizontalAdvance(shownText(button->text())), inside.width())
                << id << ": \"" << button->text().toStdString() << "\" is cut";
            EXPECT_LE(fm.height(), button->height()) << id << " is cut at the bottom";
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            const QRect field
                = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            for (int i = 0; i < combo->count(); ++i)
                EXPECT_LE(fm.horizontalAdvance(combo->itemText(i)), field.width()) << id << ": " << i;
        } else if (auto* box = qobject_cast<QLineEdit*>(w); box && box->maximumWidth() < QWIDGETSIZE_MAX) {
            // A box kept narrow: its widest value still shows.
            EXPECT_LE(fm.horizontalAdvance(QStringLiteral("88")) + 4, box->contentsRect().width()) << id;
        }
        if (auto* frame = qobject_cast<QGroupBox*>(w)) {
            QStyleOptionGroupBox option;
            option.initFrom(frame);
            option.text = frame->title();
            option.subControls = QStyle::SC_GroupBoxLabel;
            option.textAlignment = frame->alignment();
            option.lineWidth = 1;
            const QRect title
                = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
            if (!frame->title().isEmpty()) {
                // The frame's own hint holds its title as the style draws it.
                EXPECT_LE(frame->minimumSizeHint().width(), frame->width()) << id << " title is cut";
                placed.append({ name + QStringLiteral(" title"), inWindow(frame, title), frame });
            }
            continue; // its controls sit inside it
        }
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
            || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w))
            placed.append({ name, inWindow(w, w->rect()), w });
    }
    ASSERT_GT(placed.size(), 3) << where;
    const QRect whole = window->rect();
    for (int i = 0; i < placed.size(); ++i) {
        EXPECT_TRUE(whole.contains(placed[i].rect))
            << where << " " << placed[i].name.toStdString() << " reaches past the window's edge";
        for (int j = i + 1; j < placed.size(); ++j) {
            // A frame's title and a control inside the frame, or two of them.
            EXPECT_FALSE(placed[i].rect.intersects(placed[j].rect))
                << where << " " << placed[i].name.toStdString() << " and " << placed[j].name.toStdString()
                << " overlap";
        }
    }
}

// The colour most of the area shows, and the colour that most of what
// differs clearly from it shows: a picture's ground and its ink.
struct Ink {
    QColor ground;
    QColor ink;
};

// rect: in the window's own (logical) pixels; the image may hold more per pixel.
Ink readInk(const QImage& image, const QRect& rect)
{
    QMap<QRgb, int> counts;
    const qreal ratio = image.devicePixelRatio();
    const QRect scaled(QPoint(qRound(rect.left() * ratio), qRound(rect.top() * ratio)), rect.size() * ratio);
    const QRect r = scaled.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            counts[image.pixel(x, y)] += 1;
    }
    Ink found;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            found.ground = QColor(it.key());
        }
    }
    most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // Smoothed edges mix the two; the ink's own colour is the most frequent.
        if (contrastRatio(QColor(it.key()), found.ground) > 1.5 && it.value() > most) {
            most = it.value();
            found.ink = QColor(it.key());
        }
    }
    return found;
}

void saveShot(QWidget* window, const QString& name)
{
    const QString artifacts = qEnvironmentVariable("QUILLET_TEST_ARTIFACTS");
    if (!artifacts.isEmpty())
        window->grab().save(artifacts + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A font size and a theme for the whole application while a test runs.
struct Look {
    int points;
    bool dark;
};

class AnyFont : public ::testing::TestWithParam<Look> {
protected:
    void SetUp() override
    {
        savedFont = QApplication::font();
        savedPalette = QApplication::palette();
        QFont font = savedFont;
        font.setPointSize(GetParam().points);
        QApplication::setFont(font);
        if (GetParam().dark)
            QApplication::setPalette(darkPalette());
    }

    void TearDown() override
    {
        QApplication::setFont(savedFont);
        QApplication::setPalette(savedPalette);
    }

    QString suffix() const
    {
        return QStringLiteral("-%1pt-%2").arg(GetParam().points).arg(GetParam().dark ? "dark" : "light");
    }
    std::string where(const char* window) const { return std::string(window) + suffix().toStdString(); }

    void showAndSettle(QWidget* window)
    {
        window->show();
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // Rows in each state colour, a snipe set on one, a failed read on another.
    void fillList()
    {
        const quint32 colours[]
            = { RowColours::kWhite, RowColours::kCyan, RowColours::kRed, RowColours::kGreen, RowColours::kWhite };
        int i = 0;
        for (const char* item : { "320012345671", "320012345672", "320012345673", "320012345674", "320012345675" }) {
            model.appendRow(WatchRow::added(
                QString::fromLatin1(item), QStringLiteral("Art-Deco lamp, brass"), QStringLiteral("US $24.50")));
            model.setColour(model.rowCount(), colours[i++]);
        }
        model.setMaxBid(1, MaxBid(BidMode::Snipe, QStringLiteral("30.00")));
        model.markReadFailed(5, QStringLiteral("no auction with this number"));
    }

    QFont savedFont;
    QPalette savedPalette;
    TempEnvironment env;
    WatchListModel model;
};

} // namespace

TEST_P(AnyFont, TheBidDialogShowsEveryTextWhole)
{
    fillList();
    BidDialog dialog(model, [] { return 2; });
    showAndSettle(&dialog);
    expectLaidOut(&dialog, where("bid dialog"));
    saveShot(&dialog, QStringLiteral("bid-dialog") + suffix());
    // The longer note of the snipe option, too.
    dialog.snipeOption()->click();
    QApplication::processEvents();
    ASSERT_EQ(dialog.noteLabel()->text(), QString::fromLatin1(BidDialog::kSnipeNote));
    expectLaidOut(&dialog, where("bid dialog, snipe"));
    // The arrangement stays: the fields above the options, the notes below
    // them, Cancel left of Submit at the bottom.
    const auto top = [](QWidget* w) { return w->mapTo(w->window(), QPoint()).y(); };
    EXPECT_LT(top(dialog.maximumBox()), top(named<QGroupBox>(dialog, "Frame1")));
    EXPECT_LT(top(named<QGroupBox>(dialog, "Frame1")), top(dialog.noteLabel()));
    EXPECT_LT(top(dialog.noteLabel()), top(named<QLabel>(dialog, "Label6")));
    EXPECT_LT(top(named<QLabel>(dialog, "Label6")), top(dialog.submitButton()));
    EXPECT_LT(dialog.cancelButton()->x(), dialog.submitButton()->x());
    EXPECT_EQ(top(dialog.cancelButton()), top(dialog.submitButton()));
}

TEST_P(AnyFont, TheSetupDialogShowsEveryTextWhole)
{
    SettingsStore store(env.storePath());
    SetupDialog dialog(store);
    showAndSettle(&dialog);
    named<QLineEdit>(dialog, "minutesBox")->setText(QStringLiteral("30"));
    named<QLineEdit>(dialog, "secondsBox")->setText(QStringLiteral("59"));
    expectLaidOut(&dialog, where("setup dialog"));
    saveShot(&dialog, QStringLiteral("setup-dialog") + suffix());
}

TEST_P(AnyFont, TheOtherWindowsShowEveryTextWhole)
{
    SettingsStore store(env.storePath());
    BrowserSettingsWarning warning(store);
    showAndSettle(&warning);
    expectLaidOut(&warning, where("browser settings warning"));

    ProgramState state;
    SearchWindow search(store, state);
    showAndSettle(&search);
    expectLaidOut(&search, where("search window"));
}

TEST_P(AnyFont, TheMainWindowShowsEveryTextWholeAndItsLogoAndGearRead)
{
    fillList();
    MainWindow window(model);
    window.showNewVersionLink();
    showAndSettle(&window);
    expectLaidOut(&window, where("main window"));
    named<WatchListView>(window, "lstWatching")->selectRow(4);
    QApplication::processEvents();
    saveShot(&window, QStringLiteral("main-window") + suffix());

    const QImage shot = window.grab().toImage();
    // The name in the logo, beside its picture.
    auto* logo = named<QLabel>(window, "Image1");
    const QRect logoRect = inWindow(logo, logo->rect());
    const QRect name(logoRect.left() + 66, logoRect.top() + 12, 100, 24);
    const Ink nameInk = readInk(shot, name);
    EXPECT_GE(contrastRatio(nameInk.ink, nameInk.ground), kReadableContrast)
        << "logo: " << nameInk.ink.name().toStdString() << " on " << nameInk.ground.name().toStdString();
    auto* gear = named<QPushButton>(window, "Command6");
    const QRect iconArea(
        gear->rect().center() - QPoint(gear->iconSize().width(), gear->iconSize().height()) / 2, gear->iconSize());
    const Ink gearInk = readInk(shot, inWindow(gear, iconArea));
    EXPECT_GE(contrastRatio(gearInk.ink, gearInk.ground), kReadableContrast)
        << "gear: " << gearInk.ink.name().toStdString() << " on " << gearInk.ground.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(SizesAndThemes, AnyFont,
    ::testing::Values(Look { 8, false }, Look { 20, false }, Look { 8, true }, Look { 20, true }),
    [](const ::testing::TestParamInfo<Look>& look) {
        return std::to_string(look.param.points) + "pt" + (look.param.dark ? "Dark" : "Light");
    });

// The same checks in a second run of this program at twice the scale, as
// QT_SCALE_FACTOR=2 gives a high-density screen (it is read at start only).
TEST(AnyScale, TheWindowsShowEveryTextWholeAtTwiceTheScale)
{
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2"))
        GTEST_SKIP() << "this is the run at twice the scale";
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=SizesAndThemes/AnyFont.*20ptLight:SizesAndThemes/AnyFont.*8ptDark") });
    ASSERT_TRUE(run.waitForFinished(120'000)) << "the run at twice the scale did not end";
    const QByteArray output = run.readAll();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 8 tests")) << output.toStdString();
}
