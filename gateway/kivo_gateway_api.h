/* The gateway library's exported C interface.

   Any thread may call. Texts are NUL-terminated UTF-8 and copied before the
   call returns; a null text counts as empty. init, uninit and execute return
   a sequence number at once (never 0) and report their outcome later through
   the registered callbacks, which always run on the gateway task
   "gateway_mt"; texts passed to a callback are valid during that call only
   and never null. Outcomes are dropped while no callback is registered. The
   getters answer at once on the calling thread. */
#ifndef KIVO_GATEWAY_API_H
#define KIVO_GATEWAY_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*kivo_gateway_execute_callback_func)(unsigned int seq,
                                                   const char* api,
                                                   const char* result_json,
                                                   void* user_context);
typedef void (*kivo_gateway_notify_callback_func)(const char* name,
                                                  const char* json,
                                                  void* user_context);
typedef void (*kivo_gateway_init_callback_func)(unsigned int seq,
                                                int error_code,
                                                const char* data,
                                                void* user_context);
typedef void (*kivo_gateway_uninit_callback_func)(unsigned int seq, void* user_context);

#define KIVO_GATEWAY_VISIBLE __attribute__((visibility("default")))

/* A null function clears the registration. */
KIVO_GATEWAY_VISIBLE void kivo_gateway_reg_callback(kivo_gateway_execute_callback_func fn,
                                                    void* user_context);
KIVO_GATEWAY_VISIBLE void kivo_gateway_reg_notify(kivo_gateway_notify_callback_func fn,
                                                  void* user_context);
KIVO_GATEWAY_VISIBLE void kivo_gateway_reg_init_callback(kivo_gateway_init_callback_func fn,
                                                         void* user_context);
KIVO_GATEWAY_VISIBLE void kivo_gateway_reg_uninit_callback(kivo_gateway_uninit_callback_func fn,
                                                           void* user_context);

KIVO_GATEWAY_VISIBLE unsigned int kivo_gateway_init(const char* config_json);
KIVO_GATEWAY_VISIBLE unsigned int kivo_gateway_execute(const char* api, const char* params_json);
KIVO_GATEWAY_VISIBLE unsigned int kivo_gateway_uninit(void);

/* Returned texts stay valid for the rest of the process. */
KIVO_GATEWAY_VISIBLE const char* kivo_gateway_get_sdk_version(void);
KIVO_GATEWAY_VISIBLE const char* kivo_gateway_get_preference_config(const char* key);
KIVO_GATEWAY_VISIBLE const char* kivo_gateway_get_device_id(void);
/* Milliseconds since 1970, corrected by the server clock once it is known. */
KIVO_GATEWAY_VISIBLE uint64_t kivo_gateway_get_server_timestamp(void);

#ifdef __cplusplus
}
#endif

#endif /* KIVO_GATEWAY_API_H */
