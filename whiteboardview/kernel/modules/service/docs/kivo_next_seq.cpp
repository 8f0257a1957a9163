/*
 * Hands out request numbers from one plain, unlocked counter.
 */
#include "service/docs/kivo_next_seq.h"

namespace KIVOWHITEBOARDVIEW {

namespace {
KivoSeq g_seq = 0;
}

KivoSeq getNextSeq() {
    return ++g_seq;
}

}  // namespace KIVOWHITEBOARDVIEW
