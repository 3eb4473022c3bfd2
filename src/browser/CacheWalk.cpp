/*
 * Reads a disk cache folder whose entries are files ending in "_0", each beginning with a fixed
 * 24-byte header and the entry's key. findFirst() lists those files in name order, and findNext()
 * moves on to the next file whose key gives an address. The current file and address are held
 * until close() or the next search. deleteEntry() removes an entry's "_0" file together with its
 * "_1" and "_s" siblings. It takes the current entry directly and looks any other address up
 * across the folder.
 */
#include "browser/CacheWalk.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

namespace quillet {
namespace {

constexpr quint64 kEntryMagic = 0xfcfb6d1ba7725c30ULL;
// The key's length sits at byte offset 12 of the header as a little-endian 32-bit number; the key
// itself follows the header.
constexpr int kHeaderBytes = 24;
// Keys are addresses; anything longer is no entry of ours.
constexpr quint32 kMaxKeyBytes = 1 << 20;

const QString kEntrySuffix = QStringLiteral("_0");

} // namespace

SimpleCacheFolder::SimpleCacheFolder(QString folder)
    : m_folder(std::move(folder))
{
}

QByteArray SimpleCacheFolder::readKey(const QString& entryFile)
{
    QFile file(entryFile);
    // Every failure below returns an empty key, which gives an empty address, so the file is
    // passed over.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(kHeaderBytes);
    if (header.size() != kHeaderBytes)
        return {};
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    // A file that does not begin with kEntryMagic, read little-endian, is no entry.
    if (qFromLittleEndian<quint64>(bytes) != kEntryMagic)
        return {};
    const quint32 keyLength = qFromLittleEndian<quint32>(bytes + 12);
    // 1 << 20 is 1,048,576 bytes; a zero length is rejected too.
    if (keyLength == 0 || keyLength > kMaxKeyBytes)
        return {};
    const QByteArray key = file.read(keyLength);
    // A file cut short before the key ends gives no key.
    return key.size() == qsizetype(keyLength) ? key : QByteArray();
}

QString SimpleCacheFolder::addressOfKey(const QByteArray& key)
{
    static const QRegularExpression prefix(QStringLiteral("^\\d+/\\d+/"));
    QString text = QString::fromUtf8(key);
    const QRegularExpressionMatch match = prefix.match(text);
    if (match.hasMatch())
        text = text.mid(match.capturedLength());
    if (text.startsWith(QLatin1String("_dk_"))) {
        const qsizetype space = text.lastIndexOf(QLatin1Char(' '));
        text = space < 0 ? QString() : text.mid(space + 1);
    }
    return text;
}

bool SimpleCacheFolder::findFirst()
{
    // A missing folder also leaves the walk closed, so findNext() then gives false.
    close();
    const QDir dir(m_folder);
    if (!dir.exists())
        return false;
    m_files.clear();
    // Name order makes the walk repeatable from one run to the next.
    const QStringList names = dir.entryList({ QStringLiteral("*_0") }, QDir::Files, QDir::Name);
    for (const QString& name : names)
        m_files << dir.filePath(name);
    return fetchFrom(0);
}

bool SimpleCacheFolder::findNext()
{
    // Before findFirst() or after close() the position is -1, and there is no next entry.
    if (m_position < 0)
        return false;
    return fetchFrom(m_position + 1);
}

// Files that are no readable entry (being written, damaged) are passed over.
bool SimpleCacheFolder::fetchFrom(int position)
{
    for (int i = position; i < m_files.size(); ++i) {
        const QString address = addressOfKey(readKey(m_files.at(i)));
        if (address.isEmpty())
            continue;
        m_position = i;
        m_url = address;
        m_localFile = m_files.at(i);
        return true;
    }
    // Past the end, later findNext() calls start beyond the list and keep giving false.
    m_position = int(m_files.size());
    m_url.clear();
    m_localFile.clear();
    return false;
}

void SimpleCacheFolder::close()
{
    m_files.clear();
    m_position = -1;
    m_url.clear();
    m_localFile.clear();
}

bool SimpleCacheFolder::removeEntryFiles(const QString& entryFile)
{
    // The stem is the file name without its "_0", and the siblings are found from it.
    const QString stem = entryFile.left(entryFile.size() - kEntrySuffix.size());
    bool removed = QFile::remove(entryFile);
    for (const char* suffix : { "_1", "_s" }) {
        const QString other = stem + QLatin1String(suffix);
        if (QFile::exists(other))
            removed = QFile::remove(other) && removed;
    }
    return removed;
}

bool SimpleCacheFolder::deleteEntry(const QString& url)
{
    if (url.isEmpty())
        return false;
    // The current entry is deleted by its known file without scanning the folder.
    if (!m_localFile.isEmpty() && m_url == url)
        return removeEntryFiles(m_localFile);
    // Not the current entry: look it up.
    const QDir dir(m_folder);
    bool deleted = false;
    // Every file with that address is removed, and the result is true when any removal succeeded.
    for (const QString& name : dir.entryList({ QStringLiteral("*_0") }, QDir::Files, QDir::Name)) {
        const QString file = dir.filePath(name);
        if (addressOfKey(readKey(file)) == url)
            deleted = removeEntryFiles(file) || deleted;
    }
    return deleted;
}

} // namespace quillet
