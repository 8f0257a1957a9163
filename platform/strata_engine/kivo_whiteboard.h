/*
 * libKivoStrataEngine: the whiteboard module's C interface and the engine's
 * log writer.
 *
 * Contract (besides the engine's own, kivo_strata_engine.h):
 * - Whiteboards belong to the room the engine's room login joined; the
 *   operator of everything drawn is that login's user. kivo_whiteboard_init
 *   may come before the login and is answered at once; other requests made
 *   before the room is joined wait for it and fail (KIVO_WHITEBOARD_ERROR_
 *   NOT_IN_ROOM) after 10 s.
 * - Every callback and notification runs on the engine thread "strata_wb",
 *   never inside the call that caused it; each sequence number is answered
 *   exactly once. After kivo_whiteboard_uninit nothing more is delivered.
 * - The requester of a create, destroy or scroll gets its callback; the
 *   other members get the added, removed or scrolled notification. Deletes,
 *   clears and item changes reach every member, the drawer included.
 * - Registrations are kept per calling shared object, as the engine's are;
 *   a NULL handler clears the caller's slot and returns once no call of the
 *   old handler runs (at once on an engine thread).
 * - Records (kivo_whiteboard_model, kivo_whiteboard_graphic_properties)
 *   handed to a callback live for that call. A text returned by a getter
 *   lives until the same getter's next call on the same thread. Texts passed
 *   in are UTF-8, copied before the call returns; NULL reads as "".
 * - kivo_whiteboard_model_make gives a record to fill; kivo_whiteboard_create
 *   takes it over (it must not be used afterwards). Records made and never
 *   created are freed at kivo_whiteboard_uninit.
 * - Graphic IDs are (client number << 40) | a counter from 1, the client
 *   number being the room login's; kivo_whiteboard_canvas_begin_draw returns
 *   the ID at once (0 when the whiteboard is unknown).
 * - Points are in the coordinates of the whiteboard's size as set by
 *   kivo_whiteboard_set_size (width 1280 until set); between members they
 *   travel as fractions of that width.
 */
#ifndef KIVO_WHITEBOARD_H
#define KIVO_WHITEBOARD_H

#include <stdbool.h>
#include <stdint.h>

#include "kivo_strata_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 64-bit values are unsigned long long, the type Qt's quint64 is. */
typedef unsigned int KivoSeq;
typedef unsigned long long KivoWhiteboardId;
typedef unsigned long long KivoWhiteboardGraphicId;
typedef int KivoError;

typedef enum {
    KIVO_WHITEBOARD_GRAPHIC_PATH = 1,
    KIVO_WHITEBOARD_GRAPHIC_TEXT = 2,
    KIVO_WHITEBOARD_GRAPHIC_LINE = 4,
    KIVO_WHITEBOARD_GRAPHIC_RECT = 8,
    KIVO_WHITEBOARD_GRAPHIC_ELLIPSE = 16,
    KIVO_WHITEBOARD_GRAPHIC_LASER = 128
} KivoWhiteboardGraphic;

/* Errors of the whiteboard module. */
enum {
    KIVO_WHITEBOARD_ERROR_NOT_INITIALIZED = 3100001,
    KIVO_WHITEBOARD_ERROR_NOT_IN_ROOM = 3100002,
    KIVO_WHITEBOARD_ERROR_NO_SUCH_WHITEBOARD = 3100003,
    KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER = 3100004
};

typedef struct KivoWhiteboardPoint {
    int32_t x;
    int32_t y;
} KivoWhiteboardPoint;
KIVO_STRATA_LAYOUT(KivoWhiteboardPoint, 8);

/* One entry of a multi-item move: the item and its new position. */
typedef struct KivoWhiteboardMoveInfo {
    unsigned long long gid;
    int32_t x;
    int32_t y;
} KivoWhiteboardMoveInfo;
KIVO_STRATA_LAYOUT(KivoWhiteboardMoveInfo, 16);
KIVO_STRATA_OFFSET(KivoWhiteboardMoveInfo, x, 8);
KIVO_STRATA_OFFSET(KivoWhiteboardMoveInfo, y, 12);

/* One whiteboard: ID, name, aspect ratio, content, h5 extra, scroll
 * position and step, creation time. Opaque. */
typedef struct kivo_whiteboard_model kivo_whiteboard_model;
/* Colour, size, z-order, position, operator, bold and italic of one item.
 * Opaque. */
typedef struct kivo_whiteboard_graphic_properties kivo_whiteboard_graphic_properties;
typedef kivo_whiteboard_graphic_properties KivoWhiteboardGraphicProperties;

/* ---- Callbacks and notifications (the context last) ---- */

typedef void (*kivo_whiteboard_init_callback)(KivoSeq seq, KivoError error, void* context);
typedef void (*kivo_whiteboard_get_list_callback)(KivoSeq seq,
                                                  KivoError error,
                                                  kivo_whiteboard_model** models,
                                                  unsigned int count,
                                                  void* context);
typedef void (*kivo_whiteboard_create_callback)(KivoSeq seq,
                                                KivoError error,
                                                kivo_whiteboard_model* model,
                                                void* context);
typedef void (*kivo_whiteboard_added_notify)(kivo_whiteboard_model* model, void* context);
typedef void (*kivo_whiteboard_destroy_callback)(KivoSeq seq,
                                                 KivoError error,
                                                 KivoWhiteboardId whiteboard_id,
                                                 void* context);
typedef void (*kivo_whiteboard_removed_notify)(KivoWhiteboardId whiteboard_id, void* context);
/* On failure the position is the whiteboard's as the engine holds it. */
typedef void (*kivo_whiteboard_scroll_canvas_callback)(KivoSeq seq,
                                                       KivoError error,
                                                       KivoWhiteboardId whiteboard_id,
                                                       float horizontal_percent,
                                                       float vertical_percent,
                                                       unsigned int step,
                                                       void* context);
typedef void (*kivo_whiteboard_canvas_scrolled_notify)(KivoWhiteboardId whiteboard_id,
                                                       float horizontal_percent,
                                                       float vertical_percent,
                                                       unsigned int step,
                                                       void* context);
typedef void (*kivo_whiteboard_set_content_callback)(KivoSeq seq,
                                                     KivoError error,
                                                     KivoWhiteboardId whiteboard_id,
                                                     void* context);
typedef void (*kivo_whiteboard_content_changed_notify)(KivoWhiteboardId whiteboard_id,
                                                       const char* content,
                                                       void* context);
typedef void (*kivo_whiteboard_append_h5_extra_callback)(KivoSeq seq,
                                                         KivoError error,
                                                         KivoWhiteboardId whiteboard_id,
                                                         void* context);
typedef void (*kivo_whiteboard_h5_extra_appended_notify)(KivoWhiteboardId whiteboard_id,
                                                         const char* h5_extra,
                                                         void* context);

/* Items: every point in order (path), the position and text (text), start
 * and end (line, rectangle, ellipse), one point (laser pointer). Items stand
 * at position (0, 0) with absolute points until moved. */
typedef void (*kivo_whiteboard_path_notify)(KivoWhiteboardId whiteboard_id,
                                            KivoWhiteboardGraphicId graphic_id,
                                            const kivo_whiteboard_graphic_properties* properties,
                                            const KivoWhiteboardPoint* points,
                                            unsigned int count,
                                            void* context);
typedef void (*kivo_whiteboard_text_notify)(KivoWhiteboardId whiteboard_id,
                                            KivoWhiteboardGraphicId graphic_id,
                                            const kivo_whiteboard_graphic_properties* properties,
                                            const KivoWhiteboardPoint* point,
                                            const char* text,
                                            void* context);
typedef void (*kivo_whiteboard_shape_notify)(KivoWhiteboardId whiteboard_id,
                                             KivoWhiteboardGraphicId graphic_id,
                                             const kivo_whiteboard_graphic_properties* properties,
                                             const KivoWhiteboardPoint* start,
                                             const KivoWhiteboardPoint* end,
                                             void* context);
typedef kivo_whiteboard_shape_notify kivo_whiteboard_line_notify;
typedef kivo_whiteboard_shape_notify kivo_whiteboard_rect_notify;
typedef kivo_whiteboard_shape_notify kivo_whiteboard_ellipse_notify;
typedef void (*kivo_whiteboard_laser_notify)(KivoWhiteboardId whiteboard_id,
                                             KivoWhiteboardGraphicId graphic_id,
                                             const kivo_whiteboard_graphic_properties* properties,
                                             const KivoWhiteboardPoint* point,
                                             void* context);
typedef void (*kivo_whiteboard_item_deleted_notify)(KivoWhiteboardId whiteboard_id,
                                                    KivoWhiteboardGraphicId graphic_id,
                                                    const char* operator_id,
                                                    const char* operator_name,
                                                    void* context);
typedef void (*kivo_whiteboard_cleared_notify)(KivoWhiteboardId whiteboard_id,
                                               const char* operator_id,
                                               const char* operator_name,
                                               void* context);
typedef void (*kivo_whiteboard_item_zorder_changed_notify)(KivoWhiteboardId whiteboard_id,
                                                           KivoWhiteboardGraphicId graphic_id,
                                                           unsigned long long zorder,
                                                           void* context);

/* ---- Module ---- */

/* Starts the module; answered by the init callback. */
KIVO_STRATA_API KivoSeq kivo_whiteboard_init(void);
/* Stops it: pending requests are dropped, nothing more is delivered. */
KIVO_STRATA_API void kivo_whiteboard_uninit(void);

/* ---- Registrations: (handler, context); a NULL handler clears ---- */

KIVO_STRATA_API void kivo_whiteboard_reg_init_callback(kivo_whiteboard_init_callback callback,
                                                       void* context);
KIVO_STRATA_API void kivo_whiteboard_reg_get_list_callback(
    kivo_whiteboard_get_list_callback callback,
    void* context);
KIVO_STRATA_API void kivo_whiteboard_reg_create_callback(kivo_whiteboard_create_callback callback,
                                                         void* context);
KIVO_STRATA_API void kivo_whiteboard_reg_added_notify(kivo_whiteboard_added_notify callback,
                                                      void* context);
KIVO_STRATA_API void kivo_whiteboard_reg_destroy_callback(kivo_whiteboard_destroy_callback callback,
                                                          void* context);
KIVO_STRATA_API void kivo_whiteboard_reg_removed_notify(kivo_whiteboard_removed_notify callback,
                                                        void* context);
KIVO_STRATA_API void kivo_whiteboard_reg_scroll_canvas_callback(
    kivo_whiteboard_scroll_canvas_callback callback,
    void* context);
KIVO_STRATA_API void kivo_whiteboard_reg_canvas_scrolled_notify(
    kivo_whiteboard_canvas_scrolled_notify callback,
    void* context);
KIVO_STRATA_API void kivo_whiteboard_reg_set_content_callback(
    kivo_whiteboard_set_content_callback callback,
    void* context);
KIVO_STRATA_API void kivo_whiteboard_reg_content_changed_notify(
    kivo_whiteboard_content_changed_notify callback,
    void* context);
/* The six item handlers share one context; NULL handlers clear theirs. */
KIVO_STRATA_API void kivo_whiteboard_canvas_reg_draw_notify(kivo_whiteboard_path_notify path,
                                                            kivo_whiteboard_text_notify text,
                                                            kivo_whiteboard_line_notify line,
                                                            kivo_whiteboard_rect_notify rect,
                                                            kivo_whiteboard_ellipse_notify ellipse,
                                                            kivo_whiteboard_laser_notify laser,
                                                            void* context);
KIVO_STRATA_API void kivo_whiteboard_canvas_reg_item_deleted_notify(
    kivo_whiteboard_item_deleted_notify callback,
    void* context);
KIVO_STRATA_API void kivo_whiteboard_canvas_reg_cleared_notify(
    kivo_whiteboard_cleared_notify callback,
    void* context);
KIVO_STRATA_API void kivo_whiteboard_canvas_reg_item_zorder_changed_notify(
    kivo_whiteboard_item_zorder_changed_notify callback,
    void* context);
KIVO_STRATA_API void kivo_whiteboard_reg_append_h5_extra_callback(
    kivo_whiteboard_append_h5_extra_callback callback,
    void* context);
KIVO_STRATA_API void kivo_whiteboard_reg_h5_extra_appended_notify(
    kivo_whiteboard_h5_extra_appended_notify callback,
    void* context);

/* ---- Whiteboards ---- */

/* Answered by the list callback: every whiteboard of the room. */
KIVO_STRATA_API KivoSeq kivo_whiteboard_get_list(void);
/* A new record to fill (kind 1: a whiteboard); NULL for another kind. */
KIVO_STRATA_API kivo_whiteboard_model* kivo_whiteboard_model_make(int kind);
KIVO_STRATA_API void kivo_whiteboard_model_set_name(kivo_whiteboard_model* model, const char* name);
KIVO_STRATA_API void kivo_whiteboard_model_set_aspect_ratio(kivo_whiteboard_model* model,
                                                            unsigned int width,
                                                            unsigned int height);
KIVO_STRATA_API void kivo_whiteboard_model_set_content(kivo_whiteboard_model* model,
                                                       const char* content);
/* Takes the record over; answered by the create callback. */
KIVO_STRATA_API KivoSeq kivo_whiteboard_create(kivo_whiteboard_model* model);
KIVO_STRATA_API KivoSeq kivo_whiteboard_destroy(KivoWhiteboardId whiteboard_id);

/* Readers of a record (0 or NULL for a NULL record). */
KIVO_STRATA_API KivoWhiteboardId kivo_whiteboard_model_get_id(const kivo_whiteboard_model* model);
KIVO_STRATA_API const char* kivo_whiteboard_model_get_name(const kivo_whiteboard_model* model);
KIVO_STRATA_API void kivo_whiteboard_model_get_aspect_ratio(const kivo_whiteboard_model* model,
                                                            unsigned int* width,
                                                            unsigned int* height);
KIVO_STRATA_API unsigned long long kivo_whiteboard_model_get_create_time(
    const kivo_whiteboard_model* model);
KIVO_STRATA_API const char* kivo_whiteboard_model_get_h5_extra(const kivo_whiteboard_model* model);
KIVO_STRATA_API const char* kivo_whiteboard_model_get_content(const kivo_whiteboard_model* model);
KIVO_STRATA_API void kivo_whiteboard_model_get_scroll_percent(const kivo_whiteboard_model* model,
                                                              float* horizontal_percent,
                                                              float* vertical_percent,
                                                              unsigned int* step);

/* The whiteboard's drawing size (points are in it) and visible size. */
KIVO_STRATA_API int kivo_whiteboard_set_size(KivoWhiteboardId whiteboard_id, int width, int height);
KIVO_STRATA_API int kivo_whiteboard_set_viewport_size(KivoWhiteboardId whiteboard_id,
                                                      int width,
                                                      int height);
/* Notifies every item of the whiteboard again. */
KIVO_STRATA_API int kivo_whiteboard_load_current_graphics(KivoWhiteboardId whiteboard_id,
                                                          float horizontal_percent,
                                                          float vertical_percent);
KIVO_STRATA_API KivoSeq kivo_whiteboard_scroll_canvas(KivoWhiteboardId whiteboard_id,
                                                      float horizontal_percent,
                                                      float vertical_percent,
                                                      unsigned int step);
/* Content reaches every member; the h5 extra the others (it replaces the
 * previous one; "" clears it). */
KIVO_STRATA_API KivoSeq kivo_whiteboard_set_content(KivoWhiteboardId whiteboard_id,
                                                    const char* content);
KIVO_STRATA_API KivoSeq kivo_whiteboard_append_h5_extra(KivoWhiteboardId whiteboard_id,
                                                        const char* h5_extra);
/* NULL for an unknown whiteboard. */
KIVO_STRATA_API const char* kivo_whiteboard_get_h5_extra(KivoWhiteboardId whiteboard_id);

/* ---- Drawing: one item at a time per whiteboard ---- */

/* Starts an item at (x, y) with the drawing settings of its type; z-order
 * one above the whiteboard's highest. Returns its graphic ID, 0 on failure. */
KIVO_STRATA_API KivoWhiteboardGraphicId
kivo_whiteboard_canvas_begin_draw(KivoWhiteboardId whiteboard_id,
                                  KivoWhiteboardGraphic type,
                                  int x,
                                  int y);
/* A path gains a point; line, rectangle and ellipse move their end. */
KIVO_STRATA_API int kivo_whiteboard_canvas_draw_path(KivoWhiteboardId whiteboard_id, int x, int y);
KIVO_STRATA_API int kivo_whiteboard_canvas_draw_line(KivoWhiteboardId whiteboard_id, int x, int y);
KIVO_STRATA_API int kivo_whiteboard_canvas_draw_rect(KivoWhiteboardId whiteboard_id, int x, int y);
KIVO_STRATA_API int kivo_whiteboard_canvas_draw_ellipse(KivoWhiteboardId whiteboard_id,
                                                        int x,
                                                        int y);
KIVO_STRATA_API int kivo_whiteboard_canvas_draw_text(KivoWhiteboardId whiteboard_id,
                                                     const char* text);
/* A text item that ends empty is deleted for everyone and leaves no undo
 * step. */
KIVO_STRATA_API int kivo_whiteboard_canvas_end_draw(KivoWhiteboardId whiteboard_id);
/* Item changes notify at most once per item per 30 ms; end_draw,
 * end_update and a delete send the final state at once. */
KIVO_STRATA_API int kivo_whiteboard_canvas_begin_update(KivoWhiteboardId whiteboard_id);
KIVO_STRATA_API int kivo_whiteboard_canvas_end_update(KivoWhiteboardId whiteboard_id);
KIVO_STRATA_API int kivo_whiteboard_canvas_edit_text(KivoWhiteboardId whiteboard_id,
                                                     KivoWhiteboardGraphicId graphic_id,
                                                     const char* text);
KIVO_STRATA_API int kivo_whiteboard_canvas_move_item(KivoWhiteboardId whiteboard_id,
                                                     KivoWhiteboardGraphicId graphic_id,
                                                     int x,
                                                     int y);
KIVO_STRATA_API int kivo_whiteboard_canvas_move_items(KivoWhiteboardId whiteboard_id,
                                                      const KivoWhiteboardMoveInfo* moves,
                                                      int count);
KIVO_STRATA_API int kivo_whiteboard_canvas_delete_item(KivoWhiteboardId whiteboard_id,
                                                       KivoWhiteboardGraphicId graphic_id);
KIVO_STRATA_API int kivo_whiteboard_canvas_delete_items(KivoWhiteboardId whiteboard_id,
                                                        const KivoWhiteboardGraphicId* graphic_ids,
                                                        int count);
KIVO_STRATA_API int kivo_whiteboard_canvas_clear(KivoWhiteboardId whiteboard_id);
/* Over this member's own creates, deletes, clears, moves and text edits of
 * the whiteboard; a restored item comes back under a new graphic ID. */
KIVO_STRATA_API int kivo_whiteboard_canvas_undo(KivoWhiteboardId whiteboard_id);
KIVO_STRATA_API int kivo_whiteboard_canvas_redo(KivoWhiteboardId whiteboard_id);

/* ---- Readers of item properties (0, false or NULL for NULL) ---- */

KIVO_STRATA_API unsigned int kivo_whiteboard_graphic_item_get_color(
    const kivo_whiteboard_graphic_properties* properties);
KIVO_STRATA_API unsigned int kivo_whiteboard_graphic_item_get_size(
    const kivo_whiteboard_graphic_properties* properties);
KIVO_STRATA_API unsigned long long kivo_whiteboard_graphic_item_get_zorder(
    const kivo_whiteboard_graphic_properties* properties);
KIVO_STRATA_API void kivo_whiteboard_graphic_item_get_pos(
    const kivo_whiteboard_graphic_properties* properties,
    KivoWhiteboardPoint* pos);
KIVO_STRATA_API const char* kivo_whiteboard_graphic_item_get_operator_id(
    const kivo_whiteboard_graphic_properties* properties);
KIVO_STRATA_API const char* kivo_whiteboard_graphic_item_get_operator_name(
    const kivo_whiteboard_graphic_properties* properties);
KIVO_STRATA_API bool kivo_whiteboard_graphic_item_get_bold(
    const kivo_whiteboard_graphic_properties* properties);
KIVO_STRATA_API bool kivo_whiteboard_graphic_item_get_italic(
    const kivo_whiteboard_graphic_properties* properties);

/* ---- Drawing settings per graphic type, for this process ----
 * Colour 0xFFF54326 (ARGB), size 4 (path, line, rectangle, ellipse) and 24
 * (text), neither bold nor italic, until set. */
KIVO_STRATA_API unsigned int kivo_whiteboard_settings_get_graphic_size(KivoWhiteboardGraphic type);
KIVO_STRATA_API unsigned int kivo_whiteboard_settings_get_graphic_color(KivoWhiteboardGraphic type);
KIVO_STRATA_API bool kivo_whiteboard_settings_get_graphic_bold(KivoWhiteboardGraphic type);
KIVO_STRATA_API bool kivo_whiteboard_settings_get_graphic_italic(KivoWhiteboardGraphic type);
KIVO_STRATA_API void kivo_whiteboard_settings_set_graphic_size(KivoWhiteboardGraphic type,
                                                               unsigned int size);
KIVO_STRATA_API void kivo_whiteboard_settings_set_graphic_color(KivoWhiteboardGraphic type,
                                                                unsigned int color);
KIVO_STRATA_API void kivo_whiteboard_settings_set_graphic_bold(KivoWhiteboardGraphic type,
                                                               bool bold);
KIVO_STRATA_API void kivo_whiteboard_settings_set_graphic_italic(KivoWhiteboardGraphic type,
                                                                 bool italic);

/* ---- The engine's log writer ----
 * Lines go to "kivowhiteboardviewlog.txt" in `folder`; past `max_size`
 * bytes it becomes "kivowhiteboardviewlog1.txt" (the older ones moving up
 * to "...<max_files>.txt", the oldest dropped). The folder must exist;
 * 0 or KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER. Level 1 error, 2 warning,
 * 3 information; `text` is one finished UTF-8 line. Thread-safe. */
KIVO_STRATA_API int kivo_api_logger_set_folder(const char* folder, int max_files, int max_size);
KIVO_STRATA_API void kivo_api_logger_write(int level, const char* text);

#ifdef __cplusplus
}
#endif

#endif /* KIVO_WHITEBOARD_H */
