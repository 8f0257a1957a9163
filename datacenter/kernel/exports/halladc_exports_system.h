/* The data-centre library's exported C interface beside API calls and
   logging: device and system information, pushed messages, network changes
   and the log upload.

   Any host thread may call. Texts are NUL-terminated; a null text counts as
   empty. Returned texts belong to the library and stay valid for the rest of
   the process. Callbacks run on the library's main task "halladc_mt". The
   buffers of d827409d83954a83 and d827409d83954a85 must hold 1024 bytes: at
   most 1023 bytes are copied, cut on a whole UTF-8 character, then a NUL. */
#ifndef HALLADC_EXPORTS_SYSTEM_H
#define HALLADC_EXPORTS_SYSTEM_H

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*kivo_halladc_network_changed_func)(int network_type, void* user_context);
typedef void (*kivo_halladc_upload_log_func)(unsigned int seq, int error_code, void* user_context);
typedef void (*kivo_halladc_push_message_func)(const char* message_json, void* user_context);

#define HALLADC_SYSTEM_VISIBLE __attribute__((visibility("default")))

HALLADC_SYSTEM_VISIBLE void kivo_halladc_push_reg_message_notify(kivo_halladc_push_message_func fn,
                                                                 void* user_context);
HALLADC_SYSTEM_VISIBLE void kivo_halladc_push_set_token(const char* token_json);
HALLADC_SYSTEM_VISIBLE const char* kivo_halladc_systems_get_guid(void);
HALLADC_SYSTEM_VISIBLE int kivo_halladc_systems_get_platform_type(void);
HALLADC_SYSTEM_VISIBLE const char* kivo_halladc_systems_get_platform_info(void);
HALLADC_SYSTEM_VISIBLE double kivo_halladc_systems_get_cpu_usage(void);
HALLADC_SYSTEM_VISIBLE double kivo_halladc_systems_get_memory_usage(void);
HALLADC_SYSTEM_VISIBLE bool kivo_halladc_systems_is_network_connected(void);
HALLADC_SYSTEM_VISIBLE int kivo_halladc_systems_current_network_type(void);
HALLADC_SYSTEM_VISIBLE void kivo_halladc_systems_reg_network_changed_notify(
    kivo_halladc_network_changed_func fn,
    void* user_context);

/* Log upload. */
HALLADC_SYSTEM_VISIBLE unsigned int d827409d83954a81(const char* zip_name);
HALLADC_SYSTEM_VISIBLE void d827409d83954a82(kivo_halladc_upload_log_func fn, void* user_context);
HALLADC_SYSTEM_VISIBLE void d827409d83954a83(char* buffer);
HALLADC_SYSTEM_VISIBLE unsigned int d827409d83954a84(void);
HALLADC_SYSTEM_VISIBLE void d827409d83954a85(char* buffer);
HALLADC_SYSTEM_VISIBLE void d827409d83954a86(void);
HALLADC_SYSTEM_VISIBLE void d827409d83954a87(const char* record_json);

#ifdef __cplusplus
}
#endif

#endif /* HALLADC_EXPORTS_SYSTEM_H */
