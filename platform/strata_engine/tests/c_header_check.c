/* Compiles both public headers as C11: their layout checks must hold for C
 * callers too. */
#include "platform/strata_engine/kivo_strata_engine.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "platform/strata_engine/kivo_whiteboard.h"

int kivo_strata_c_header_checked(void) {
    return (int)sizeof(kivo_mixer_task) + (int)sizeof(KivoWhiteboardMoveInfo);
}
