// The data-centre library's exported C interface: API calls and logging.
//
// Any host thread may call. Texts are NUL-terminated and copied; a null text
// counts as empty (a null log text is ignored). Each executed API returns a
// seq at once and is answered exactly once through the result callback,
// mostly on the library's main task "halladc_mt"; results are dropped while
// no callback is registered.
#ifndef KIVO_HALLADC_API_H
#define KIVO_HALLADC_API_H

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*kivo_halladc_api_callback_func)(unsigned int seq,
                                               const char* api,
                                               const char* json,
                                               void* user_context);
typedef void (*kivo_halladc_api_notify_func)(const char* api, const char* json, void* user_context);

#define KIVO_HALLADC_VISIBLE __attribute__((visibility("default")))

KIVO_HALLADC_VISIBLE unsigned int kivo_halladc_api_execute(const char* api, const char* params);
// A null function clears the callback.
KIVO_HALLADC_VISIBLE void kivo_halladc_api_reg_callback(kivo_halladc_api_callback_func fn,
                                                        void* user_context);
KIVO_HALLADC_VISIBLE void kivo_halladc_api_reg_notify(kivo_halladc_api_notify_func fn,
                                                      void* user_context);
KIVO_HALLADC_VISIBLE const char* kivo_halladc_get_version(void);
// The log folder is set by "/base/init"; this call changes nothing.
KIVO_HALLADC_VISIBLE void kivo_halladc_logger_set_folder(const char* folder, int reserved);
KIVO_HALLADC_VISIBLE void kivo_halladc_logger_notice(const char* text);
KIVO_HALLADC_VISIBLE void kivo_halladc_logger_warn(const char* text);
KIVO_HALLADC_VISIBLE void kivo_halladc_logger_error(const char* text);
KIVO_HALLADC_VISIBLE void kivo_gateway_logger_info(const char* text,
                                                   const char* source_file,
                                                   int source_line);
KIVO_HALLADC_VISIBLE void kivo_gateway_logger_warn(const char* text,
                                                   const char* source_file,
                                                   int source_line);
KIVO_HALLADC_VISIBLE void kivo_gateway_logger_error(const char* text,
                                                    const char* source_file,
                                                    int source_line);

#ifdef __cplusplus
}
#endif

#endif  // KIVO_HALLADC_API_H
