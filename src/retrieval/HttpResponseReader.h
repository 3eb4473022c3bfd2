#pragma once
// Reads one HTTP/1.x response to a GET from the bytes of a connection, as they
// come, in whole buffers. No sockets here: the caller feeds what it read and
// tells when the connection closed. Framing follows HTTP/1.1: interim 1xx
// answers are skipped; the body is chunked, announced by Content-Length, empty
// (204, 304) or runs until the connection closes. Anything malformed or
// contradictory fails with a reason; nothing is guessed.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

namespace quillet {

class HttpResponseReader {
public:
    enum class Progress {
        NeedMore, // the response is not complete yet
        Complete, // status, headers and body are all there
        Failed, // see error(); the connection is of no further use
    };

    static constexpr qsizetype kMaxHeadBytes = 64 * 1024; // status line and headers, or the trailers
    static constexpr int kMaxHeaderCount = 100;

    explicit HttpResponseReader(qint64 maxBodyBytes);

    // Takes the next bytes of the connection. Bytes past the end of a complete
    // response are counted and make the connection unfit for reuse.
    Progress feed(QByteArrayView bytes);
    // The connection closed: a body that runs until the close is complete;
    // anything else still unfinished has been cut short.
    Progress closed();

    bool receivedAnything() const { return m_received > 0; }
    QString error() const { return m_error; }
    // The failure was a body over the limit.
    bool tooLarge() const { return m_tooLarge; }

    int status() const { return m_status; }
    // The value of a header (case-insensitive name); several are joined with ", ".
    QByteArray header(QByteArrayView name) const;
    // Every value of a header, one per line received (Set-Cookie).
    QList<QByteArray> headerValues(QByteArrayView name) const;
    QByteArray takeBody() { return std::move(m_body); }
    const QByteArray& body() const { return m_body; }
    // The connection may carry the next request: a complete response whose
    // end was framed, that did not ask to close, with nothing after it.
    bool reusable() const;

private:
    enum class Stage { Head, LengthBody, ChunkSize, ChunkData, ChunkDataEnd, Trailers, CloseBody, Done };

    Progress fail(const QString& why);
    Progress failTooLarge();
    Progress step();
    // One line from the buffer at m_pos, without its end (CRLF or LF); false when not all there.
    bool takeLine(QByteArrayView& line, qsizetype limit, const char* what);
    Progress readHead();
    Progress readHeaderLines(bool trailers);
    Progress startBody();
    Progress readChunkSize();
    Progress append(QByteArrayView bytes);

    qint64 m_maxBodyBytes;
    Progress m_progress = Progress::NeedMore;
    Stage m_stage = Stage::Head;
    QByteArray m_buffer; // bytes not yet consumed
    qsizetype m_pos = 0; // start of the unconsumed part of m_buffer
    qsizetype m_headStart = 0; // where the current head or trailer block began
    qint64 m_received = 0;
    qsizetype m_extra = 0;
    QString m_error;
    bool m_tooLarge = false;
    bool m_untilClose = false; // the body ended with the connection

    int m_minorVersion = 1;
    int m_status = 0;
    QList<QPair<QByteArray, QByteArray>> m_headers; // names as sent, folded lines joined
    int m_trailerCount = 0;
    qint64 m_remaining = 0; // of the announced length or of the current chunk
    QByteArray m_body;
};

} // namespace quillet
