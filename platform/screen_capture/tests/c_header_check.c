/* Compiles both public headers as C11: their layout checks must hold for C
 * callers too. */
#include "platform/screen_capture/kivo_screen_capture.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"

int kivo_screen_capture_c_header_checked(void) {
    return (int)sizeof(KivoThumbnailWindowInfo);
}
