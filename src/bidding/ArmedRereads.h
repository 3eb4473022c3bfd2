#pragma once
// When an armed row's item page is read again: as its end nears, whatever the
// automatic refresh is set to, so that an end that moved (earlier or later)
// is known before the snipe's run is due. A row is due once its time left has
// passed one of the marks since its last read: 30, 10 and 4 minutes before
// the end, and half a minute before its run starts. Marks at or after the
// run's start are left out: the run reads the page itself.
#include "common/Clock.h"

#include <QHash>
#include <QList>
#include <QString>

namespace quillet {

class ArmedRereads final {
public:
    explicit ArmedRereads(const Clock& clock);

    // The item's page was read now.
    void recordRead(const QString& item);
    void forget(const QString& item);
    void forgetAll() { m_readAtMs.clear(); }

    // The marks, in milliseconds before the end, latest last, for a run that
    // starts thresholdSeconds before the end.
    static QList<qint64> marksMs(double thresholdSeconds);

    // True when the armed row, msLeft from its end now, has passed a mark
    // since its last read. A row never read here is left to the reads that
    // are under way anyway.
    bool due(const QString& item, qint64 msLeft, double thresholdSeconds) const;

private:
    const Clock& m_clock;
    QHash<QString, qint64> m_readAtMs; // monotonic
    // The marks of the last threshold asked for: every armed row asks each pass.
    mutable double m_marksThreshold = -1;
    mutable QList<qint64> m_marks;
};

} // namespace quillet
