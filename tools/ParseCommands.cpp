#include "Commands.h"
namespace quillet::tool {
int parseItemCommand(const QStringList&) { return fail(QStringLiteral("parse-item: not available yet")); }
int itemDateCommand(const QStringList&) { return fail(QStringLiteral("item-date: not available yet")); }
int siteDateCommand(const QStringList&) { return fail(QStringLiteral("site-date: not available yet")); }
}
