// The C functions a host registers in the callback-bridge slots of the
// "/room" module's result operations (slots 49 to 79 and 97). Each receives,
// last, the user context stored with it. Pointers are valid only during the
// call.
#pragma once

#include "datacenter/kernel/modules/room/kivo_halla_user_info.h"

extern "C" {
typedef void (*kivo_halladc_room_code_func)(unsigned int seq, int code, void* user_context);
typedef void (*kivo_halladc_room_members_func)(unsigned int seq,
                                               int code,
                                               const KivoHallaUserInfo* members,
                                               unsigned int count,
                                               void* user_context);
typedef void (*kivo_halladc_room_text_func)(unsigned int seq,
                                            int code,
                                            const char* text,
                                            void* user_context);
typedef void (*kivo_halladc_room_timestamps_func)(unsigned int seq,
                                                  int code,
                                                  const unsigned long long* timestamps,
                                                  unsigned int count,
                                                  void* user_context);
typedef void (*kivo_halladc_room_status_func)(unsigned int seq,
                                              int code,
                                              int conference_status,
                                              int lock_status,
                                              void* user_context);
}
