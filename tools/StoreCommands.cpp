#include "Commands.h"
namespace quillet::tool { int storeCommand(const QStringList&) { return fail(QStringLiteral("store: not available yet")); } }
