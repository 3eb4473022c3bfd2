/*
 * Shows the program's fixed English words in the user's language. shownWords trims spaces at both
 * ends, and shownInner first looks for an exact known word. Failing that, it looks for a sentence
 * whose fixed text surrounds a varying part. QT_TRANSLATE_NOOP only marks each string for the
 * translation tools and yields the English itself, so the same pointer serves as the hash value
 * and as the key passed to translate. A text that matches nothing is returned unchanged.
 */
#include "common/ShownWords.h"

#include <QCoreApplication>
#include <QHash>
#include <QLatin1StringView>

namespace quillet {

namespace {

// Must equal the context named in every QT_TRANSLATE_NOOP below, or translate finds no entry.
constexpr auto kContext = "ShownWords";

// Words and sentences as the program writes them.
constexpr const char* kWords[] = {
    // Watch list cells.
    QT_TRANSLATE_NOOP("ShownWords", "Ended"),
    QT_TRANSLATE_NOOP("ShownWords", "Ending..."),
    QT_TRANSLATE_NOOP("ShownWords", "Sold"),
    QT_TRANSLATE_NOOP("ShownWords", "(Info not found)"),
    // What became of a bid.
    QT_TRANSLATE_NOOP("ShownWords", "You are the high bidder"),
    QT_TRANSLATE_NOOP("ShownWords", "You were outbid"),
    QT_TRANSLATE_NOOP("ShownWords", "Your maximum is too low"),
    QT_TRANSLATE_NOOP("ShownWords", "The auction has ended"),
    QT_TRANSLATE_NOOP("ShownWords", "The site refused the sign-in"),
    QT_TRANSLATE_NOOP("ShownWords", "The bid was sent; the site's answer was not seen"),
    QT_TRANSLATE_NOOP("ShownWords", "The site could not be reached"),
    QT_TRANSLATE_NOOP("ShownWords", "The bid was cancelled"),
    QT_TRANSLATE_NOOP("ShownWords", "The bid moment was missed"),
    QT_TRANSLATE_NOOP("ShownWords", "The bid is being sent"),
    QT_TRANSLATE_NOOP("ShownWords", "You won the auction"),
    QT_TRANSLATE_NOOP("ShownWords", "You did not win the auction"),
    QT_TRANSLATE_NOOP("ShownWords", "The bid failed"),
    // Why no bid reached the site.
    QT_TRANSLATE_NOOP("ShownWords", "Group won"),
    QT_TRANSLATE_NOOP("ShownWords", "Quillet Sniper was ending"),
    QT_TRANSLATE_NOOP("ShownWords", "no browser to bid with"),
    QT_TRANSLATE_NOOP("ShownWords", "the program is ending"),
    QT_TRANSLATE_NOOP("ShownWords", "the user aborted it"),
    QT_TRANSLATE_NOOP("ShownWords", "the auction has ended"),
    QT_TRANSLATE_NOOP("ShownWords", "the auction ended before the bid could be confirmed"),
    QT_TRANSLATE_NOOP("ShownWords", "the auction ended before the bid page was ready"),
    QT_TRANSLATE_NOOP("ShownWords", "a watched auction has been won: sniping is stopped"),
    QT_TRANSLATE_NOOP("ShownWords", "the browser engine failed"),
    QT_TRANSLATE_NOOP("ShownWords", "the site did not answer the sign-in"),
    QT_TRANSLATE_NOOP("ShownWords", "the site refused the sign-in"),
    QT_TRANSLATE_NOOP("ShownWords", "the sign-in form is incomplete"),
    QT_TRANSLATE_NOOP("ShownWords", "the bid page could not be loaded"),
    QT_TRANSLATE_NOOP("ShownWords", "the bid page did not answer"),
    QT_TRANSLATE_NOOP("ShownWords", "the bid page has no confirmation form"),
    QT_TRANSLATE_NOOP("ShownWords", "the site showed no bid confirmation form"),
    QT_TRANSLATE_NOOP("ShownWords", "the site did not answer the confirmation in time"),
    QT_TRANSLATE_NOOP("ShownWords", "the site could not be reached with the confirmation"),
    QT_TRANSLATE_NOOP("ShownWords", "the site's answer was not understood"),
    QT_TRANSLATE_NOOP("ShownWords", "the site's pages do not show the bid yet; it is not sent again"),
    QT_TRANSLATE_NOOP("ShownWords", "the row was set to another mode"),
    QT_TRANSLATE_NOOP("ShownWords", "the row was removed"),
    QT_TRANSLATE_NOOP("ShownWords", "the maximum was changed too close to the bid moment to load the bid page again"),
    // Why a download failed.
    QT_TRANSLATE_NOOP("ShownWords", "Too many redirects"),
    QT_TRANSLATE_NOOP("ShownWords", "Redirect to an unusable address"),
    QT_TRANSLATE_NOOP("ShownWords", "Redirect from https to http refused"),
    QT_TRANSLATE_NOOP("ShownWords", "The program is ending"),
    QT_TRANSLATE_NOOP("ShownWords", "Still executing last request"),
    QT_TRANSLATE_NOOP("ShownWords", "The connection closed before the whole response arrived"),
    QT_TRANSLATE_NOOP("ShownWords", "The transfer was cancelled"),
    QT_TRANSLATE_NOOP("ShownWords", "The transfer timed out"),
};

// Sentences around one varying part (%1), which is shown as it is.
constexpr const char* kSentences[] = {
    QT_TRANSLATE_NOOP("ShownWords", "the bid page says: %1"),
    QT_TRANSLATE_NOOP("ShownWords", "The site's sign-in page is not secure (%1); your password was not sent."),
    QT_TRANSLATE_NOOP("ShownWords",
        "The site's sign-in form sends to an address that is not secure (%1); your password was not sent."),
    QT_TRANSLATE_NOOP("ShownWords", "The response is larger than %1 bytes"),
    QT_TRANSLATE_NOOP("ShownWords", "Not an absolute http or https address: %1"),
};

// Built once, on the first call; function-local static initialisation is thread-safe in C++.
const QHash<QString, const char*>& knownWords()
{
    static const QHash<QString, const char*> words = [] {
        QHash<QString, const char*> all;
        // Keys match exactly and case counts, so "The program is ending" and "the program is
        // ending" are separate entries.
        for (const char* word : kWords)
            all.insert(QString::fromLatin1(word), word);
        return all;
    }();
    return words;
}

QString shownInner(const QString& text)
{
    if (const auto found = knownWords().constFind(text); found != knownWords().constEnd())
        return QCoreApplication::translate(kContext, *found);
    // Sentences are tried in list order and the first match wins.
    for (const char* sentence : kSentences) {
        const QLatin1StringView whole(sentence);
        // Splits the sentence into the fixed text before and after %1.
        const qsizetype at = whole.indexOf(QLatin1StringView("%1"));
        const QLatin1StringView before = whole.first(at);
        const QLatin1StringView after = whole.sliced(at + 2);
        // The text must be strictly longer than the fixed parts, so the varying part is never
        // empty. Example: "the bid page says: Sold out" has a 19-character prefix and an empty
        // suffix, which leaves "Sold out" as the part.
        if (text.size() > before.size() + after.size() && text.startsWith(before) && text.endsWith(after))
            return QCoreApplication::translate(kContext, sentence)
                .arg(text.mid(before.size(), text.size() - before.size() - after.size()));
    }
    // Not a known word or sentence, for example a site's own answer: shown as it is.
    return text;
}

} // namespace

QString shownWords(const QString& text)
{
    // Blanks around the words (status lines pad with them) are kept.
    qsizetype first = 0;
    // Example: "  Sold  " gives first 2 and last 6, so the inner text is "Sold".
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    // Empty or all-blank text is returned as it is.
    if (first == last)
        return text;
    // Nothing to trim: the whole text is looked up without copying.
    if (first == 0 && last == text.size())
        return shownInner(text);
    const QString inner = text.mid(first, last - first);
    const QString shown = shownInner(inner);
    // When the lookup changed nothing, the original string is returned; otherwise the translated
    // part gets its original blanks back on both sides.
    return shown == inner ? text : text.left(first) + shown + text.mid(last);
}

} // namespace quillet
