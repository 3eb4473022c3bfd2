/*
 * Parses one HTTP/1.x response as it arrives. feed() appends bytes to a buffer and step() runs a
 * stage machine (head, then a length-, chunk- or close-framed body, chunk trailers, done) until no
 * stage can consume more. m_pos marks how far the buffer is consumed, and m_headStart where the
 * current head or trailer block began. fail() drops buffer and body and makes later feeds no-ops;
 * all body bytes pass through append(), which keeps the size limit.
 */
#include "retrieval/HttpResponseReader.h"

#include "common/HexDigit.h"

#include <algorithm>
#include <limits>

namespace quillet {

namespace {

// Bounds one chunk-size line (digits plus extensions) on its own, not as part of a block.
constexpr qsizetype kMaxChunkLineBytes = 4096;

bool isTokenChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F)
        return false;
    return QByteArrayView("\"(),/:;<=>?@[\\]{}").indexOf(c) < 0;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Field values may hold any byte but these (obs-text included).
bool isFieldValueSafe(QByteArrayView value)
{
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7F)
            return false;
    }
    return true;
}

QByteArrayView trimmedBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// The comma-separated list items of every value, trimmed, empty ones dropped.
QList<QByteArray> listItems(const QList<QByteArray>& values)
{
    QList<QByteArray> items;
    for (const QByteArray& value : values) {
        // Splitting every value on commas makes repeated headers and comma lists count alike:
        // values "chunked" and "gzip, chunked" give three items.
        for (const QByteArray& item : value.split(',')) {
            const QByteArrayView trimmed = trimmedBlanks(item);
            if (!trimmed.isEmpty())
                items.append(trimmed.toByteArray());
        }
    }
    return items;
}

// A decimal length of digits only; -1 when it is not one or does not fit.
qint64 decimalLength(QByteArrayView digits)
{
    if (digits.isEmpty())
        return -1;
    qint64 value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        // Checked before multiplying: past (max-9)/10, value*10+9 could overflow, so any further
        // digit is refused.
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

HttpResponseReader::HttpResponseReader(qint64 maxBodyBytes)
    : m_maxBodyBytes(maxBodyBytes)
{
}

QByteArray HttpResponseReader::header(QByteArrayView name) const
{
    return headerValues(name).join(", ");
}

QList<QByteArray> HttpResponseReader::headerValues(QByteArrayView name) const
{
    QList<QByteArray> values;
    for (const auto& [key, value] : m_headers) {
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            values.append(value);
    }
    return values;
}

bool HttpResponseReader::reusable() const
{
    // A close-framed body also reaches Done through closed(), hence the separate m_untilClose
    // test.
    if (m_progress != Progress::Complete || m_stage != Stage::Done || m_extra > 0 || m_untilClose)
        return false;
    // HTTP/1.1 keeps the connection unless told otherwise; HTTP/1.0 keeps it only with a
    // keep-alive token. A close token wins wherever it appears.
    bool keepAlive = m_minorVersion >= 1;
    for (const QByteArray& token : listItems(headerValues("Connection"))) {
        if (token.compare("close", Qt::CaseInsensitive) == 0)
            return false;
        if (token.compare("keep-alive", Qt::CaseInsensitive) == 0)
            keepAlive = true;
    }
    return keepAlive;
}

HttpResponseReader::Progress HttpResponseReader::fail(const QString& why)
{
    m_progress = Progress::Failed;
    m_error = why;
    m_body.clear();
    m_buffer.clear();
    m_pos = 0;
    return m_progress;
}

HttpResponseReader::Progress HttpResponseReader::failTooLarge()
{
    m_tooLarge = true;
    return fail(QStringLiteral("The response is larger than %1 bytes").arg(m_maxBodyBytes));
}

HttpResponseReader::Progress HttpResponseReader::append(QByteArrayView bytes)
{
    // Written as a subtraction so nothing overflows; m_body never exceeds the limit, so the right
    // side is never negative.
    if (bytes.size() > m_maxBodyBytes - m_body.size())
        return failTooLarge();
    m_body.append(bytes);
    return m_progress;
}

HttpResponseReader::Progress HttpResponseReader::feed(QByteArrayView bytes)
{
    if (m_progress == Progress::Failed)
        return m_progress;
    m_received += bytes.size();
    // Bytes after a complete response are only counted, which makes reusable() false.
    if (m_progress == Progress::Complete) {
        m_extra += bytes.size();
        return m_progress;
    }
    // The body of a page mostly arrives with nothing buffered before it: straight in.
    if (m_pos == m_buffer.size() && (m_stage == Stage::LengthBody || m_stage == Stage::CloseBody)) {
        m_buffer.clear();
        m_pos = 0;
        QByteArrayView part = bytes;
        if (m_stage == Stage::LengthBody)
            part = bytes.first(std::min<qint64>(bytes.size(), m_remaining));
        if (append(part) == Progress::Failed)
            return m_progress;
        if (m_stage == Stage::LengthBody) {
            m_remaining -= part.size();
            if (m_remaining == 0) {
                m_stage = Stage::Done;
                m_progress = Progress::Complete;
            }
            m_extra = bytes.size() - part.size();
        }
        return m_progress;
    }
    m_buffer.append(bytes);
    const Progress progress = step();
    if (progress == Progress::Complete)
        m_extra = m_buffer.size() - m_pos;
    // Consumed bytes are dropped only at the end or once they fill half the buffer, so copying
    // stays proportional to the data. m_headStart shifts with them.
    if (progress != Progress::Failed && m_pos > 0 && (progress == Progress::Complete || m_pos >= m_buffer.size() / 2)) {
        m_buffer.remove(0, m_pos);
        m_headStart -= m_pos;
        m_pos = 0;
    }
    return progress;
}

HttpResponseReader::Progress HttpResponseReader::closed()
{
    if (m_progress != Progress::NeedMore)
        return m_progress;
    if (m_stage == Stage::CloseBody) {
        m_stage = Stage::Done;
        m_progress = Progress::Complete;
        return m_progress;
    }
    if (m_received == 0)
        return fail(QStringLiteral("The connection closed before any answer came"));
    return fail(QStringLiteral("The connection closed before the whole response arrived"));
}

bool HttpResponseReader::takeLine(QByteArrayView& line, qsizetype limit, const char* what)
{
    const qsizetype end = m_buffer.indexOf('\n', m_pos);
    // For head and trailer lines the limit counts from the block's start, so kMaxHeadBytes bounds
    // all headers together. It is checked even before a line end arrives, so an endless line fails
    // once it passes the limit.
    const qsizetype blockStart = m_stage == Stage::ChunkSize ? m_pos : m_headStart;
    if ((end < 0 ? m_buffer.size() : end) - blockStart > limit) {
        fail(QStringLiteral("The response's %1 are too long").arg(QLatin1String(what)));
        return false;
    }
    if (end < 0)
        return false;
    line = QByteArrayView(m_buffer).sliced(m_pos, end - m_pos);
    if (line.endsWith('\r'))
        line.chop(1);
    m_pos = end + 1;
    if (line.contains('\r')) {
        fail(QStringLiteral("The response has a stray carriage return"));
        return false;
    }
    return true;
}

HttpResponseReader::Progress HttpResponseReader::step()
{
    // One feed may carry a response through head, body and trailers, since stages run for as long
    // as they make progress.
    while (m_progress == Progress::NeedMore) {
        const qsizetype before = m_pos;
        const Stage stage = m_stage;
        switch (m_stage) {
        case Stage::Head:
            readHead();
            break;
        case Stage::Trailers:
            readHeaderLines(true);
            break;
        case Stage::ChunkSize:
            readChunkSize();
            break;
        case Stage::LengthBody:
        case Stage::CloseBody:
        case Stage::ChunkData: {
            // A close body takes everything buffered. The others stop at what is still owed,
            // leaving later bytes for the chunk end or counting them as extra.
            qint64 take = m_buffer.size() - m_pos;
            if (m_stage != Stage::CloseBody)
                take = std::min(take, m_remaining);
            if (append(QByteArrayView(m_buffer).sliced(m_pos, take)) == Progress::Failed)
                return m_progress;
            m_pos += take;
            if (m_stage != Stage::CloseBody) {
                m_remaining -= take;
                if (m_remaining == 0) {
                    // A finished chunk still has its line end to read; a finished length body ends
                    // the response.
                    m_stage = m_stage == Stage::ChunkData ? Stage::ChunkDataEnd : Stage::Done;
                    if (m_stage == Stage::Done)
                        m_progress = Progress::Complete;
                }
            }
            break;
        }
        case Stage::ChunkDataEnd: {
            // Exactly CRLF or LF must follow a chunk's data. A lone CR waits for more bytes; any
            // other byte means the chunk ran past its size.
            const qsizetype left = m_buffer.size() - m_pos;
            if (left >= 1 && m_buffer[m_pos] == '\n') {
                m_pos += 1;
                m_stage = Stage::ChunkSize;
            } else if (left >= 1 && m_buffer[m_pos] != '\r') {
                fail(QStringLiteral("The response has a chunk longer than its size"));
            } else if (left >= 2) {
                if (m_buffer[m_pos + 1] != '\n')
                    fail(QStringLiteral("The response has a chunk longer than its size"));
                m_pos += 2;
                m_stage = Stage::ChunkSize;
            }
            break;
        }
        case Stage::Done:
            m_progress = Progress::Complete;
            break;
        }
        // Nothing consumed and nothing changed: wait for more bytes.
        if (m_progress == Progress::NeedMore && m_pos == before && m_stage == stage)
            break;
    }
    return m_progress;
}

HttpResponseReader::Progress HttpResponseReader::readHead()
{
    // m_status is zero at the first head and after each interim answer. A status line already read
    // is not read again while its header lines arrive over several feeds.
    if (m_status == 0) {
        QByteArrayView line;
        if (!takeLine(line, kMaxHeadBytes, "headers"))
            return m_progress;
        // HTTP/1.x SP 3DIGIT [SP reason]
        if (line.size() < 12 || !line.startsWith("HTTP/1.") || (line[7] != '0' && line[7] != '1') || line[8] != ' ')
            return fail(QStringLiteral("The response does not start with an HTTP/1 status line"));
        int status = 0;
        for (int i = 9; i < 12; ++i) {
            if (line[i] < '0' || line[i] > '9')
                return fail(QStringLiteral("The response's status is not a number"));
            // Three digits build the status: "404" gives 4, 40, 404. Values below 100 are refused
            // next.
            status = status * 10 + (line[i] - '0');
        }
        // A reason phrase must follow a space and hold no control bytes; otherwise it is ignored.
        if (status < 100 || (line.size() > 12 && line[12] != ' ') || !isFieldValueSafe(line.sliced(12)))
            return fail(QStringLiteral("The response's status line is malformed"));
        m_minorVersion = line[7] - '0';
        m_status = status;
        m_headers.clear();
    }
    return readHeaderLines(false);
}

HttpResponseReader::Progress HttpResponseReader::readHeaderLines(bool trailers)
{
    for (;;) {
        QByteArrayView line;
        if (!takeLine(line, kMaxHeadBytes, trailers ? "trailers" : "headers"))
            return m_progress;
        if (line.isEmpty())
            break;
        if (isBlank(line.front())) {
            // An old-style continuation line belongs to the field before it.
            if (trailers)
                continue;
            if (m_headers.isEmpty())
                return fail(QStringLiteral("The response's headers start with a continuation line"));
            const QByteArrayView more = trimmedBlanks(line);
            if (!isFieldValueSafe(more))
                return fail(QStringLiteral("The response has a header with control characters"));
            // A folded line's text joins the previous value after one space; an empty fold adds
            // nothing.
            QByteArray& value = m_headers.last().second;
            if (!more.isEmpty())
                value += (value.isEmpty() ? QByteArray() : QByteArray(" ")) + more.toByteArray();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return fail(QStringLiteral("The response has a header line without a name"));
        const QByteArrayView name = line.first(colon);
        if (!std::all_of(name.begin(), name.end(), isTokenChar))
            return fail(QStringLiteral("The response has a malformed header name"));
        const QByteArrayView value = trimmedBlanks(line.sliced(colon + 1));
        if (!isFieldValueSafe(value))
            return fail(QStringLiteral("The response has a header with control characters"));
        if (trailers) {
            if (++m_trailerCount > kMaxHeaderCount)
                return fail(QStringLiteral("The response has too many trailers"));
            continue;
        }
        // Checked before appending, so the 101st header fails.
        if (m_headers.size() >= kMaxHeaderCount)
            return fail(QStringLiteral("The response has too many headers"));
        m_headers.append({ name.toByteArray(), value.toByteArray() });
    }
    m_headStart = m_pos;
    if (trailers) {
        m_stage = Stage::Done;
        m_progress = Progress::Complete;
        return m_progress;
    }
    if (m_status < 200) {
        // An interim answer: the real one follows on the same connection.
        if (m_status == 101)
            return fail(QStringLiteral("The server switched protocols unasked"));
        // A zero status makes readHead expect a new status line; the stage stays Head, so step()
        // goes on with it.
        m_status = 0;
        m_headers.clear();
        return m_progress;
    }
    return startBody();
}

HttpResponseReader::Progress HttpResponseReader::startBody()
{
    const QList<QByteArray> codingHeaders = headerValues("Transfer-Encoding");
    const QList<QByteArray> lengthHeaders = headerValues("Content-Length");
    const bool lengthSent = !lengthHeaders.isEmpty();
    // These statuses never carry a body, so their framing headers are not even validated.
    if (m_status == 204 || m_status == 304) {
        m_stage = Stage::Done;
        m_progress = Progress::Complete;
        return m_progress;
    }
    // Transfer-Encoding is looked at first; a response with it and a length is refused rather than
    // one being chosen.
    if (!codingHeaders.isEmpty()) {
        const QList<QByteArray> codings = listItems(codingHeaders);
        if (lengthSent)
            return fail(QStringLiteral("The response has both a chunked body and a length"));
        // Only a lone chunked coding passes: "gzip, chunked" fails.
        if (codings.size() != 1 || codings.first().compare("chunked", Qt::CaseInsensitive) != 0)
            return fail(QStringLiteral("The response has a transfer coding other than chunked"));
        m_stage = Stage::ChunkSize;
        return m_progress;
    }
    if (lengthSent) {
        const QList<QByteArray> lengths = listItems(lengthHeaders);
        if (lengths.isEmpty())
            return fail(QStringLiteral("The response has an empty length"));
        // All copies of the length must agree: "10, 10" gives 10, "10, 12" fails.
        const qint64 length = decimalLength(lengths.first());
        if (length < 0)
            return fail(QStringLiteral("The response's length is not a number"));
        for (const QByteArray& other : lengths) {
            if (decimalLength(other) != length)
                return fail(QStringLiteral("The response has two different lengths"));
        }
        // Refused before any body byte arrives; the reserve below happens only within the limit.
        if (length > m_maxBodyBytes)
            return failTooLarge();
        m_body.reserve(length);
        m_remaining = length;
        m_stage = length == 0 ? Stage::Done : Stage::LengthBody;
        if (length == 0)
            m_progress = Progress::Complete;
        return m_progress;
    }
    // No framing header: the body lasts until closed(), and the connection cannot be reused.
    m_stage = Stage::CloseBody;
    m_untilClose = true;
    return m_progress;
}

HttpResponseReader::Progress HttpResponseReader::readChunkSize()
{
    QByteArrayView line;
    if (!takeLine(line, kMaxChunkLineBytes, "chunk sizes"))
        return m_progress;
    qint64 size = 0;
    qsizetype digits = 0;
    // Hex digits are read up to the first other byte: "1a;name=x" gives 26 and leaves ";name=x".
    for (; digits < line.size(); ++digits) {
        const int value = hexDigitValue(line[digits]);
        if (value < 0)
            break;
        // Shifting by 4 must not overflow, so a size above max>>4 is refused before the next
        // digit.
        if (size > (std::numeric_limits<qint64>::max() >> 4))
            return fail(QStringLiteral("The response has a chunk size too large to read"));
        size = size * 16 + value;
    }
    if (digits == 0)
        return fail(QStringLiteral("The response has a malformed chunk size"));
    const QByteArrayView rest = trimmedBlanks(line.sliced(digits));
    // Only blanks or a ';' extension may follow the digits; extensions are checked for control
    // bytes, then ignored.
    if (!rest.isEmpty() && (rest.front() != ';' || !isFieldValueSafe(rest)))
        return fail(QStringLiteral("The response has a malformed chunk size"));
    if (size > m_maxBodyBytes - m_body.size())
        return failTooLarge();
    // The zero-size chunk ends the data; the trailer block starts here and ends at its empty line.
    if (size == 0) {
        m_headStart = m_pos;
        m_stage = Stage::Trailers;
        return m_progress;
    }
    m_remaining = size;
    m_stage = Stage::ChunkData;
    return m_progress;
}

} // namespace quillet
