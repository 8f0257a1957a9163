// The room-wide notice of a share while it starts or closes ("Starting to
// share…"): shown on every main window when the request goes out and taken
// back as soon as that state is over, whatever the answer, so that it never
// lies over the share it announced. Main thread.
#pragma once

#include <QString>

namespace sorvel {
namespace inroom {
namespace mgr {
namespace share_state_tip {

void show(const QString& text);
// Nothing when it is no longer up or waiting.
void end(const QString& text);

}  // namespace share_state_tip
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
