// Readable colours: the contrast measure, the nearest readable shade, and the
// row shades in light and dark palettes.
#include "common/Contrast.h"
#include "watchlist/RowShade.h"
#include "watchlist/WatchRow.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

// Hex text of a colour, such as #ff0000, so that failure messages show which colours were
// compared.
std::string name(const QColor& colour)
{
    return colour.name().toStdString();
}

} // namespace

// contrastRatio is symmetric and runs from 1 for equal colours to 21 for black against white;
// red's luminance of 0.2126 gives only about 4.0 against white, while grey 0x76 reaches about
// 4.54.
TEST(Contrast, RatiosOfKnownPairs)
{
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56)), 1.0);
    EXPECT_NEAR(relativeLuminance(Qt::red), 0.2126, 1e-4);
    EXPECT_NEAR(contrastRatio(Qt::red, Qt::white), 4.0, 0.01); // pure red on white falls short
    EXPECT_NEAR(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
}

TEST(Contrast, ReadableShadeKeepsAReadableColourAndMovesOthersAwayFromTheBackground)
{
    const struct {
        const char* what;
        QColor wanted;
        QColor background;
        bool kept;
    } cases[] = {
        { "navy on white", QColor(0, 0, 0x80), Qt::white, true },
        { "red on white", Qt::red, Qt::white, false },
        { "red on a light grey dialog", Qt::red, QColor(0xef, 0xef, 0xef), false },
        { "red on a dark window", Qt::red, QColor(0x2b, 0x2b, 0x2b), false },
        { "dark red on a dark window", QColor(0x80, 0, 0), QColor(0x2b, 0x2b, 0x2b), false },
        { "grey on the same grey", QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77), false },
        { "white on white", Qt::white, Qt::white, false },
    };
    // Every shade readableAgainst returns must reach kReadableContrast against its background. An
    // already readable colour comes back unchanged and any other comes back different, even white
    // on white or grey on the same grey.
    for (const auto& c : cases) {
        const QColor shade = readableAgainst(c.wanted, c.background);
        EXPECT_GE(contrastRatio(shade, c.background), kReadableContrast) << c.what << ": " << name(shade);
        if (c.kept) {
            EXPECT_EQ(shade, c.wanted) << c.what;
            continue;
        }
        EXPECT_NE(shade, c.wanted) << c.what;
        // A red stays a red: the shade only moves towards black or white.
        if (c.wanted.saturation() == 255) {
            EXPECT_EQ(shade.hue(), c.wanted.hue()) << c.what << ": " << name(shade);
        }
    }
}

TEST(RowShade, EveryRowColourReadsInLightAndDarkPalettes)
{
    const struct {
        const char* what;
        QColor base;
        QColor text;
        bool dark;
    } palettes[] = {
        { "white", Qt::white, Qt::black, false },
        { "light grey", QColor(0xfa, 0xfa, 0xfa), QColor(0x23, 0x26, 0x27), false },
        { "dark", QColor(0x1e, 0x1e, 0x1e), QColor(0xe6, 0xe6, 0xe6), true },
        { "dark with dim text", QColor(0x23, 0x26, 0x27), QColor(0x9a, 0x9a, 0x9a), true },
    };
    // The four states and the highlights of a row being read.
    const quint32 colours[]
        = { RowColours::kWhite, RowColours::kRed, RowColours::kCyan, RowColours::kGreen, 16711680u, 65535u };
    // Each of the six colours is checked on each of the four palettes, and every text and
    // background pair from rowShade must reach kReadableContrast. Light palettes show the state
    // colour itself as the background. Dark palettes show a plain white row on the list's own
    // base, and every other colour as a shade of the same hue.
    for (const auto& p : palettes) {
        for (const quint32 number : colours) {
            const QColor colour = colourFromNumber(number);
            const RowShade shade = rowShade(colour, p.base, p.text);
            const std::string where = std::string(p.what) + " " + name(colour);
            EXPECT_GE(contrastRatio(shade.text, shade.background), kReadableContrast)
                << where << ": " << name(shade.text) << " on " << name(shade.background);
            if (!p.dark) {
                EXPECT_EQ(shade.background, colour) << where << ": the state colours show as they are";
            } else if (number == RowColours::kWhite) {
                EXPECT_EQ(shade.background, p.base) << where << ": a plain row is the list's own background";
            } else {
                EXPECT_EQ(shade.background.hue(), colour.hue()) << where << ": " << name(shade.background);
                // value() is the HSV brightness, so in dark palettes the background may be as
                // bright as the state colour or dimmer, never brighter.
                EXPECT_LE(shade.background.value(), colour.value()) << where;
            }
        }
    }
}
