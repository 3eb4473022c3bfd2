/*
 * Tests DateText, which writes a date-time into a row cell in a given locale, reads that text
 * back, and builds a sort key. A write followed by a read must give the same date-time in every
 * locale tried. The tests also check that midnight drops the time part, that years get four
 * digits, that non-dates are refused, and that the sort key is fourteen digits.
 */
#include "common/DateText.h"

#include <gtest/gtest.h>

using namespace quillet;

// Dates written to row cells must read back to the same date-time in any locale.
TEST(DateText, RoundTripsInSeveralLocales)
{
    // The samples include an exact midnight, which takes the shortened date-only form, and one
    // second past midnight, which must keep its time.
    const QList<QDateTime> samples = {
        QDateTime(QDate(2007, 1, 15), QTime(18, 30, 0)),
        QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)),
        QDateTime(QDate(2029, 9, 1), QTime(0, 0, 0)),
        QDateTime(QDate(2026, 12, 16), QTime(0, 0, 1)),
        QDateTime(QDate(2026, 7, 4), QTime(12, 0, 0)),
    };
    // These locales differ in date order, separators and digit grouping, so a reading that assumes
    // one layout would fail.
    for (const char* name : { "C", "en_US", "de_DE", "fr_FR", "ja_JP", "en_GB" }) {
        const QLocale locale { QString::fromLatin1(name) };
        for (const QDateTime& when : samples) {
            const QString text = DateText::toCellText(when, locale);
            const auto back = DateText::fromCellText(text, locale);
            ASSERT_TRUE(back.has_value()) << name << ": " << qPrintable(text);
            EXPECT_EQ(*back, when) << name << ": " << qPrintable(text);
        }
    }
}

TEST(DateText, MidnightLeavesOutTheTimeAndYearHasFourDigits)
{
    const QLocale us { QStringLiteral("en_US") };
    // Midnight leaves out the time, and the year is written with all four digits even though en_US
    // usually uses two.
    EXPECT_EQ(DateText::toCellText(QDateTime(QDate(2007, 1, 15), QTime(0, 0)), us), QStringLiteral("1/15/2007"));
    const QLocale de { QStringLiteral("de_DE") };
    EXPECT_EQ(DateText::toCellText(QDateTime(QDate(2007, 1, 15), QTime(18, 30, 5)), de),
        QStringLiteral("15.01.2007 18:30:05"));
}

TEST(DateText, NonDatesAreRefused)
{
    // "13/45/2007 99:00:00" has the right shape but no valid month, day or hour in en_US, so it
    // must be refused.
    for (const char* text : { "", "?", "(Info not found)", "Ended", "13/45/2007 99:00:00" })
        EXPECT_FALSE(DateText::fromCellText(QString::fromLatin1(text), QLocale(QStringLiteral("en_US")))) << text;
}

TEST(DateText, DateOrderIsFourteenDigits)
{
    // The key is yyyyMMddHHmmss with zero padding: 2007-01-05 08:03:09 becomes 20070105080309.
    EXPECT_EQ(DateText::toDateOrder(QDateTime(QDate(2007, 1, 5), QTime(8, 3, 9))), QStringLiteral("20070105080309"));
}
