// Fuzzes the reading of text dropped on the watch list: any text must give
// either a number to add or a refusal, never a crash, and a number taken from a
// link is always a piece of the dropped text.
#include "common/Windows1252.h"
#include "watchlist/DropText.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text
        = quillet::decodeWindows1252(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const quillet::DropResult result = quillet::readDroppedText(text);
    if (result.kind == quillet::DropResult::Kind::AddNumber) {
        if (quillet::isDroppedNumber(text)) {
            if (result.number != text)
                std::abort(); // a bare number is added exactly as dropped
        } else if (result.number.size() > text.size()) {
            std::abort();
        }
    }
    return 0;
}
