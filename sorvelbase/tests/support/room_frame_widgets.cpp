/*
 * Replaces a seat page's layout: the old one is deleted, the new one kept and its class name
 * noted.
 */
#include "support/room_frame_widgets.h"

#include "platform/widget_toolkit/kivo_layout.h"

namespace sorvel_test {

void RecordingSeatPage::setSeatLayout(KivoLayout* seatLayout) {
    delete layout.data();
    layout = seatLayout;
    calls << QStringLiteral("layout(%1)")
                 .arg(seatLayout ? seatLayout->metaObject()->className() : "none");
}

}  // namespace sorvel_test
