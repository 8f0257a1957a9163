// libFuzzer target of the recorder link's control reader: whatever it
// accepts, the writer writes back as the message's first twelve bytes, and
// it accepts every message of at least that size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QByteArray>
#include <QtEndian>

#include "managers/in_room/logic/record/local/recorder_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace recorder_messages;
    const QByteArray message(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Control control;
    const bool read = readControl(message, &control);
    if (read != (size >= static_cast<size_t>(kControlSize)))
        std::abort();
    if (!read)
        return 0;
    const std::string written =
        controlMessage(control.type, control.value, qFromLittleEndian<quint32>(data + 8));
    if (written.size() != static_cast<size_t>(kControlSize) ||
        std::memcmp(written.data(), data, kControlSize) != 0)
        std::abort();
    return 0;
}
