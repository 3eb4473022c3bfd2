// The simulator keeps its own Windows-1252 table so that a slip in the
// program's cannot hide behind the same slip here; this is where the two meet.
#include "Windows1252Text.h"
#include "common/Windows1252.h"

#include <gtest/gtest.h>

namespace {

// Bytes the code page leaves unassigned: the program keeps them as C1 control
// codes, the simulator never sends them.
bool unassigned(int byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

TEST(Windows1252, SimulatorAndProgramReadAndWriteEveryAssignedByteAlike)
{
    for (int byte = 0; byte < 256; ++byte) {
        if (unassigned(byte))
            continue;
        const QByteArray bytes(1, static_cast<char>(byte));
        const QString program = quillet::decodeWindows1252(bytes);
        const QString simulator = quillet::sitesim::fromWindows1252(bytes);
        EXPECT_EQ(program, simulator) << "byte " << byte;
        EXPECT_EQ(quillet::encodeWindows1252(simulator), bytes) << "byte " << byte;
        EXPECT_EQ(quillet::sitesim::toWindows1252(program), bytes) << "byte " << byte;
    }
}

TEST(Windows1252, CharactersOutsideTheCodePageBecomeAQuestionMarkOnBothSides)
{
    const QString outside = QStringLiteral("\u0100\u20AD\u2603\uFFFD");
    EXPECT_EQ(quillet::encodeWindows1252(outside), QByteArray("????"));
    EXPECT_EQ(quillet::sitesim::toWindows1252(outside), QByteArray("????"));
}

} // namespace
