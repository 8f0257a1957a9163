/*
 * Every callback and notification kind of the whiteboard module, for code
 * that treats all kinds alike (registration, delivery, the test header's
 * fire functions). X(kind, lane, handler type, (typed parameters), (names)),
 * parameters without the trailing context; all run on "strata_wb".
 */
#ifndef KIVO_WHITEBOARD_CALLBACK_LIST_H
#define KIVO_WHITEBOARD_CALLBACK_LIST_H

#include "kivo_whiteboard.h"

/* Each row hands X five arguments. The typed parameters and the names each sit in their own
   parentheses, so the commas inside them do not split the row, and an expansion can paste one as a
   parameter list and the other as the matching call. The two lists must therefore agree in order
   and count: whiteboard_get_list declares seq, error, models, count and names the same four. Rows
   have no separator between them, so X supplies its own semicolon or comma. All rows but the last
   end in a backslash; a line comment inside the list would swallow the rows after it. */
#define KIVO_WHITEBOARD_CALLBACK_KINDS(X) \
    X(whiteboard_init, kWhiteboard, kivo_whiteboard_init_callback, (KivoSeq seq, KivoError error), (seq, error)) \
    X(whiteboard_get_list, kWhiteboard, kivo_whiteboard_get_list_callback, (KivoSeq seq, KivoError error, kivo_whiteboard_model** models, unsigned int count), (seq, error, models, count)) \
    X(whiteboard_create, kWhiteboard, kivo_whiteboard_create_callback, (KivoSeq seq, KivoError error, kivo_whiteboard_model* model), (seq, error, model)) \
    X(whiteboard_added, kWhiteboard, kivo_whiteboard_added_notify, (kivo_whiteboard_model* model), (model)) \
    X(whiteboard_destroy, kWhiteboard, kivo_whiteboard_destroy_callback, (KivoSeq seq, KivoError error, KivoWhiteboardId whiteboard_id), (seq, error, whiteboard_id)) \
    X(whiteboard_removed, kWhiteboard, kivo_whiteboard_removed_notify, (KivoWhiteboardId whiteboard_id), (whiteboard_id)) \
    X(whiteboard_scroll_canvas, kWhiteboard, kivo_whiteboard_scroll_canvas_callback, (KivoSeq seq, KivoError error, KivoWhiteboardId whiteboard_id, float horizontal_percent, float vertical_percent, unsigned int step), (seq, error, whiteboard_id, horizontal_percent, vertical_percent, step)) \
    X(whiteboard_canvas_scrolled, kWhiteboard, kivo_whiteboard_canvas_scrolled_notify, (KivoWhiteboardId whiteboard_id, float horizontal_percent, float vertical_percent, unsigned int step), (whiteboard_id, horizontal_percent, vertical_percent, step)) \
    X(whiteboard_set_content, kWhiteboard, kivo_whiteboard_set_content_callback, (KivoSeq seq, KivoError error, KivoWhiteboardId whiteboard_id), (seq, error, whiteboard_id)) \
    X(whiteboard_content_changed, kWhiteboard, kivo_whiteboard_content_changed_notify, (KivoWhiteboardId whiteboard_id, const char* content), (whiteboard_id, content)) \
    X(whiteboard_path, kWhiteboard, kivo_whiteboard_path_notify, (KivoWhiteboardId whiteboard_id, KivoWhiteboardGraphicId graphic_id, const kivo_whiteboard_graphic_properties* properties, const KivoWhiteboardPoint* points, unsigned int count), (whiteboard_id, graphic_id, properties, points, count)) \
    X(whiteboard_text, kWhiteboard, kivo_whiteboard_text_notify, (KivoWhiteboardId whiteboard_id, KivoWhiteboardGraphicId graphic_id, const kivo_whiteboard_graphic_properties* properties, const KivoWhiteboardPoint* point, const char* text), (whiteboard_id, graphic_id, properties, point, text)) \
    X(whiteboard_line, kWhiteboard, kivo_whiteboard_line_notify, (KivoWhiteboardId whiteboard_id, KivoWhiteboardGraphicId graphic_id, const kivo_whiteboard_graphic_properties* properties, const KivoWhiteboardPoint* start, const KivoWhiteboardPoint* end), (whiteboard_id, graphic_id, properties, start, end)) \
    X(whiteboard_rect, kWhiteboard, kivo_whiteboard_rect_notify, (KivoWhiteboardId whiteboard_id, KivoWhiteboardGraphicId graphic_id, const kivo_whiteboard_graphic_properties* properties, const KivoWhiteboardPoint* start, const KivoWhiteboardPoint* end), (whiteboard_id, graphic_id, properties, start, end)) \
    X(whiteboard_ellipse, kWhiteboard, kivo_whiteboard_ellipse_notify, (KivoWhiteboardId whiteboard_id, KivoWhiteboardGraphicId graphic_id, const kivo_whiteboard_graphic_properties* properties, const KivoWhiteboardPoint* start, const KivoWhiteboardPoint* end), (whiteboard_id, graphic_id, properties, start, end)) \
    X(whiteboard_laser, kWhiteboard, kivo_whiteboard_laser_notify, (KivoWhiteboardId whiteboard_id, KivoWhiteboardGraphicId graphic_id, const kivo_whiteboard_graphic_properties* properties, const KivoWhiteboardPoint* point), (whiteboard_id, graphic_id, properties, point)) \
    X(whiteboard_item_deleted, kWhiteboard, kivo_whiteboard_item_deleted_notify, (KivoWhiteboardId whiteboard_id, KivoWhiteboardGraphicId graphic_id, const char* operator_id, const char* operator_name), (whiteboard_id, graphic_id, operator_id, operator_name)) \
    X(whiteboard_cleared, kWhiteboard, kivo_whiteboard_cleared_notify, (KivoWhiteboardId whiteboard_id, const char* operator_id, const char* operator_name), (whiteboard_id, operator_id, operator_name)) \
    X(whiteboard_item_zorder_changed, kWhiteboard, kivo_whiteboard_item_zorder_changed_notify, (KivoWhiteboardId whiteboard_id, KivoWhiteboardGraphicId graphic_id, unsigned long long zorder), (whiteboard_id, graphic_id, zorder)) \
    X(whiteboard_append_h5_extra, kWhiteboard, kivo_whiteboard_append_h5_extra_callback, (KivoSeq seq, KivoError error, KivoWhiteboardId whiteboard_id), (seq, error, whiteboard_id)) \
    X(whiteboard_h5_extra_appended, kWhiteboard, kivo_whiteboard_h5_extra_appended_notify, (KivoWhiteboardId whiteboard_id, const char* h5_extra), (whiteboard_id, h5_extra))

#endif /* KIVO_WHITEBOARD_CALLBACK_LIST_H */
