// Fuzzes the HTTP response reader: any bytes, in any pieces, must end in a
// complete response, a failure or a wait for more, never a crash; a body never
// passes its limit, a failure leaves no body, and reading the same bytes in
// other pieces gives the same answer.
#include "retrieval/HttpResponseReader.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr qint64 kLimit = 4096;

struct Outcome {
    quillet::HttpResponseReader::Progress progress;
    int status;
    QByteArray body;
    bool reusable;
};

Outcome readInPieces(QByteArrayView bytes, qsizetype piece, bool close)
{
    quillet::HttpResponseReader reader(kLimit);
    auto progress = quillet::HttpResponseReader::Progress::NeedMore;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        progress = reader.feed(bytes.sliced(at, std::min(piece, bytes.size() - at)));
    if (close)
        progress = reader.closed();
    if (reader.body().size() > kLimit)
        std::abort();
    if (progress == quillet::HttpResponseReader::Progress::Failed
        && (!reader.body().isEmpty() || reader.error().isEmpty()))
        std::abort();
    return { progress, reader.status(), reader.body(), reader.reusable() };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the piece size and whether the connection closes at the end.
    const qsizetype piece = (data[0] & 0x3F) + 1;
    const bool close = (data[0] & 0x40) != 0;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const Outcome whole = readInPieces(bytes, std::max<qsizetype>(1, bytes.size()), close);
    const Outcome split = readInPieces(bytes, piece, close);
    if (whole.progress != split.progress)
        std::abort();
    if (whole.progress == quillet::HttpResponseReader::Progress::Complete
        && (whole.status != split.status || whole.body != split.body || whole.reusable != split.reusable))
        std::abort();
    return 0;
}
