/*
 * Connects the engine's C whiteboard interface to Qt signals. Requests go straight into the
 * engine, many of them returning a number that the later answer repeats. Answers and notifications
 * enter through Handlers on engine threads, which copy their arguments into Qt values and use post
 * to continue on the main thread. There the on... methods keep the unlocked tables of graphic ids
 * and pending init callbacks up to date before they emit. initialize registers the handlers before
 * it starts the engine, so it has to come before the other requests.
 */
#include "service/whiteboard/kivo_whiteboard_service.h"

#include <atomic>
#include <cmath>

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

#include "log/kivo_whiteboard_log.h"
#include "platform/thread_hand_off/kivo_thread_hand_off.h"
#include "service/kivo_c_text.h"
#include "service/whiteboard/kivo_whiteboard_content.h"

namespace KIVOWHITEBOARDVIEW {

namespace {

// Names, operators, content and h5 extra are small; the bound only keeps a
// broken text from being read without end.
constexpr std::size_t kMaxEngineText = 8 * 1024 * 1024;

// Makes a QString with its own storage, so the engine's buffer is needed only during this call. A
// text longer than 8 * 1024 * 1024 = 8388608 bytes is cut there.
QString engineText(const char* text) {
    return cText(text, kMaxEngineText);
}

QPoint toQPoint(const KivoWhiteboardPoint& point) {
    return QPoint(point.x, point.y);
}

// Toward zero, as the engine takes integer points.
int truncated(qreal value) {
    // 3.9 becomes 3 and -3.9 becomes -3, where rounding down would give -4. The value has to fit
    // an int, since casting one that does not is undefined.
    return static_cast<int>(std::trunc(value));
}

}  // namespace

// The engine's handlers. They run on engine threads: each copies what the
// call gave it and posts the rest of the work to the main thread.
struct KivoWhiteboardService::Handlers {
    // The context is the `this` that initialize gave at registration. It must be passed there as a
    // KivoWhiteboardService pointer, because the cast back from void* checks nothing. A null
    // context gives null, and the handlers then do nothing.
    static KivoWhiteboardService* service(void* context) {
        return static_cast<KivoWhiteboardService*>(context);
    }

    static void init(KivoSeq seq, KivoError error, void* context) {
        if (auto* self = service(context)) {
            self->post([self, seq, error] { self->onInitResult(seq, error); });
        }
    }

    // Reads the models here and not in the posted work, so the result does not depend on how long
    // the engine keeps its array. On an error, or without an array, the answer still goes out,
    // with an empty list, so whoever waits for this number hears of it.
    static void list(KivoSeq seq, KivoError error, kivo_whiteboard_model** models,
                     unsigned count, void* context) {
        auto* self = service(context);
        if (!self) {
            return;
        }
        QVector<KivoWhiteboardAttribute> attributes;
        if (error == 0 && models) {
            attributes.reserve(static_cast<int>(count));
            for (unsigned i = 0; i < count; ++i) {
                // Null entries are skipped, so the list can be shorter than `count`.
                if (models[i]) {
                    attributes.append(readWhiteboard(models[i]));
                }
            }
        }
        self->post([self, seq, error, attributes] {
            emit self->queryWhiteboardListResponse(seq, error, attributes);
        });
    }

    static void create(KivoSeq seq, KivoError error, kivo_whiteboard_model* model,
                       void* context) {
        auto* self = service(context);
        if (!self) {
            return;
        }
        // On an error the model is not touched and the id is 0; receivers must look at the error
        // before they use the id.
        const KivoWhiteboardId id = error == 0 ? kivo_whiteboard_model_get_id(model) : 0;
        self->post([self, seq, error, id] {
            emit self->createWhiteboardModelResponse(seq, error, id);
        });
    }

    // Sends the board's whole attribute, where the answer to a create carries only the id. Without
    // a model there is nothing to announce.
    static void added(kivo_whiteboard_model* model, void* context) {
        auto* self = service(context);
        if (!self || !model) {
            return;
        }
        const KivoWhiteboardAttribute attribute = readWhiteboard(model);
        self->post([self, attribute] { emit self->whiteboardAddNotify(attribute); });
    }

    // Goes through onDestroyed and not straight to a signal, because the id table has to be
    // changed as well, and that may happen only on the main thread.
    static void destroyed(KivoSeq seq, KivoError error, KivoWhiteboardId id, void* context) {
        if (auto* self = service(context)) {
            self->post([self, seq, error, id] { self->onDestroyed(seq, error, id); });
        }
    }

    static void removed(KivoWhiteboardId id, void* context) {
        if (auto* self = service(context)) {
            self->post([self, id] { self->onRemoved(id); });
        }
    }

    static void scrollResult(KivoSeq seq, KivoError error, KivoWhiteboardId id, float horizontal,
                             float vertical, unsigned step, void* context) {
        auto* self = service(context);
        if (!self) {
            return;
        }
        // A scroll that succeeded is reported by the same signal as a notified one, with false as
        // its last argument. A failed one goes out as scrolledError, with the refused position and
        // the request's number, so the view can tell which scroll did not happen.
        self->post([self, seq, error, id, horizontal, vertical, step] {
            if (error == 0) {
                emit self->scrolledNotify(id, horizontal, vertical, step, false);
                return;
            }
            KIVO_WB_WARNING(Log::DocService())
                << "scroll failed, id:" << id << "seq:" << seq << "error_code:" << error;
            emit self->scrolledError(id, error, seq, horizontal, vertical, step);
        });
    }

    static void scrolled(KivoWhiteboardId id, float horizontal, float vertical, unsigned step,
                         void* context) {
        if (auto* self = service(context)) {
            self->post([self, id, horizontal, vertical, step] {
                // The final true tells receivers that the position came as a notification and not
                // as the answer to scroll().
                emit self->scrolledNotify(id, horizontal, vertical, step, true);
            });
        }
    }

    static void contentSet(KivoSeq seq, KivoError error, KivoWhiteboardId id, void* context) {
        if (auto* self = service(context)) {
            self->post([self, seq, error, id] { emit self->setContentResponse(seq, error, id); });
        }
    }

    static void contentChanged(KivoWhiteboardId id, const char* content, void* context) {
        if (auto* self = service(context)) {
            // Decoded before the post: a lambda holding the raw pointer would read the engine's
            // memory after this handler has returned.
            const QString text = engineText(content);
            self->post([self, id, text] { emit self->contentChangedNotify(id, text); });
        }
    }

    // Turns a path's points into a list of QPoint and passes it to item. A call without points is
    // dropped, even if it has properties.
    static void path(KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
                     const KivoWhiteboardGraphicProperties* properties,
                     const KivoWhiteboardPoint* points, unsigned count, void* context) {
        auto* self = service(context);
        if (!self || !points) {
            return;
        }
        QVariantList list;
        list.reserve(static_cast<int>(count));
        for (unsigned i = 0; i < count; ++i) {
            // The engine may repeat the first point; the canvas draws the list as it is.
            if (i > 0 && points[i].x == points[0].x && points[i].y == points[0].y) {
                // Drops later points equal to the first, wherever they stand: A B A C becomes A B
                // C, and a closed stroke A B C A loses its closing point. Repeats of other points
                // stay.
                continue;
            }
            list.append(toQPoint(points[i]));
        }
        item(self, id, gid, KIVO_WHITEBOARD_GRAPHIC_PATH, properties, list);
    }

    static void text(KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
                     const KivoWhiteboardGraphicProperties* properties,
                     const KivoWhiteboardPoint* point, const char* text, void* context) {
        auto* self = service(context);
        if (!self || !point) {
            return;
        }
        // Receivers read this list by position: the point first, then the string. The other
        // graphic types carry points only, so the type has to be looked at before the list.
        const QVariantList list{toQPoint(*point), engineText(text)};
        item(self, id, gid, KIVO_WHITEBOARD_GRAPHIC_TEXT, properties, list);
    }

    // Common part of the graphics given by two points. The list is always start, then end, in the
    // engine's order and unsorted, so the end may lie to the left of the start or above it.
    static void shape(KivoWhiteboardGraphic type, KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
                      const KivoWhiteboardGraphicProperties* properties,
                      const KivoWhiteboardPoint* start, const KivoWhiteboardPoint* end,
                      void* context) {
        auto* self = service(context);
        if (!self || !start || !end) {
            return;
        }
        const QVariantList list{toQPoint(*start), toQPoint(*end)};
        item(self, id, gid, type, properties, list);
    }

    // The engine registers a separate function for each shape and passes no type to it, so line,
    // rect and ellipse each add their own type and leave the rest to shape.
    static void line(KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
                     const KivoWhiteboardGraphicProperties* properties,
                     const KivoWhiteboardPoint* start, const KivoWhiteboardPoint* end,
                     void* context) {
        shape(KIVO_WHITEBOARD_GRAPHIC_LINE, id, gid, properties, start, end, context);
    }

    static void rect(KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
                     const KivoWhiteboardGraphicProperties* properties,
                     const KivoWhiteboardPoint* start, const KivoWhiteboardPoint* end,
                     void* context) {
        shape(KIVO_WHITEBOARD_GRAPHIC_RECT, id, gid, properties, start, end, context);
    }

    static void ellipse(KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
                        const KivoWhiteboardGraphicProperties* properties,
                        const KivoWhiteboardPoint* start, const KivoWhiteboardPoint* end,
                        void* context) {
        shape(KIVO_WHITEBOARD_GRAPHIC_ELLIPSE, id, gid, properties, start, end, context);
    }

    // Last step of the draw handlers other than laser. The properties are converted here, on the
    // engine's thread, because the pointer may not be good any more when the posted work runs;
    // onItem then gets only copies.
    static void item(KivoWhiteboardService* self, KivoWhiteboardId id,
                     KivoWhiteboardGraphicId gid, KivoWhiteboardGraphic type,
                     const KivoWhiteboardGraphicProperties* properties,
                     const QVariantList& points) {
        const QVariantMap map = convertProperties(properties);
        self->post([self, id, gid, type, map, points] { self->onItem(id, gid, type, map, points); });
    }

    // Takes its own way past onItem: a laser point goes out as graphicChangedNotify, and its id is
    // not saved. So graphicIds does not list it, and neither does the list kept after a clear.
    static void laser(KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
                      const KivoWhiteboardGraphicProperties* properties,
                      const KivoWhiteboardPoint* point, void* context) {
        auto* self = service(context);
        if (!self || !point) {
            return;
        }
        KivoWhiteboardGraphicInfo info;
        info.type = KIVO_WHITEBOARD_GRAPHIC_LASER;
        info.graphicId = gid;
        info.points = {toQPoint(*point)};
        info.color = kivo_whiteboard_graphic_item_get_color(properties);
        info.size = kivo_whiteboard_graphic_item_get_size(properties);
        info.zorder = kivo_whiteboard_graphic_item_get_zorder(properties);
        // Starts at 0, 0 so that the position is defined even if the getter writes nothing.
        KivoWhiteboardPoint pos{0, 0};
        kivo_whiteboard_graphic_item_get_pos(properties, &pos);
        info.pos = toQPoint(pos);
        self->post([self, id, info] { emit self->graphicChangedNotify(id, info); });
    }

    static void itemDeleted(KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
                            const char* operatorId, const char* operatorName, void* context) {
        auto* self = service(context);
        if (!self) {
            return;
        }
        // Both operator texts are copied before the post, for the same reason as the content text
        // above.
        const QString who = engineText(operatorId);
        const QString name = engineText(operatorName);
        self->post([self, id, gid, who, name] { self->onItemDeleted(id, gid, who, name); });
    }

    static void cleared(KivoWhiteboardId id, const char* operatorId, const char* operatorName,
                        void* context) {
        auto* self = service(context);
        if (!self) {
            return;
        }
        const QString who = engineText(operatorId);
        const QString name = engineText(operatorName);
        self->post([self, id, who, name] { self->onCleared(id, who, name); });
    }

    // Goes straight to the signal, since the service keeps no z-order of its own; receivers have
    // to reorder their items themselves.
    static void zorderChanged(KivoWhiteboardId id, KivoWhiteboardGraphicId gid,
                              unsigned long long zorder, void* context) {
        if (auto* self = service(context)) {
            self->post([self, id, gid, zorder] { emit self->sigChangeItemZorder(id, gid, zorder); });
        }
    }

    // A success is silent here, as the new text is announced by h5ExtraAppended. A failure is only
    // logged, with no signal, and the logging happens on the engine's thread because nothing is
    // posted.
    static void h5ExtraAppendResult(KivoSeq seq, KivoError error, KivoWhiteboardId id,
                                    void* context) {
        if (!service(context) || error == 0) {
            return;
        }
        KIVO_WB_WARNING(Log::WhiteboardService())
            << "append h5 extra failed, id:" << id << "seq:" << seq << "error_code:" << error;
    }

    static void h5ExtraAppended(KivoWhiteboardId id, const char* h5Extra, void* context) {
        if (auto* self = service(context)) {
            const QString text = engineText(h5Extra);
            self->post([self, id, text] { emit self->h5ExtraChanged(id, text); });
        }
    }

    // Adds to getWhiteboardAttribute what that method leaves out: the id and the scroll position
    // with its step. The model must not be null; list and added test it before they call.
    static KivoWhiteboardAttribute readWhiteboard(const kivo_whiteboard_model* model) {
        KivoWhiteboardAttribute attribute = getWhiteboardAttribute(model);
        attribute.whiteboardId = kivo_whiteboard_model_get_id(model);
        kivo_whiteboard_model_get_scroll_percent(model, &attribute.horizontalPercent,
                                                 &attribute.verticalPercent, &attribute.step);
        return attribute;
    }
};

// Can be called from several threads at once. The first load takes no lock, so calls after the
// first cost only an atomic read. Its acquire pairs with the release store below: a thread that
// sees the pointer also sees the finished object behind it.
KivoWhiteboardService* KivoWhiteboardService::instance() {
    static std::atomic<KivoWhiteboardService*> service{nullptr};
    static QBasicMutex mutex;
    KivoWhiteboardService* existing = service.load(std::memory_order_acquire);
    if (existing) {
        return existing;
    }
    QMutexLocker lock(&mutex);
    // Looks again under the lock, because another thread may have made the service while this one
    // waited. Relaxed is enough here, as the mutex already orders the two threads.
    existing = service.load(std::memory_order_relaxed);
    if (!existing) {
        existing = new KivoWhiteboardService;
        service.store(existing, std::memory_order_release);
    }
    return existing;
}

KivoWhiteboardService::KivoWhiteboardService() : QObject(nullptr) {
    // Queued connections copy their arguments by registered type, and look the type up by the name
    // in the signal's signature. These spellings, without the namespace, let signatures written
    // that way cross threads; a missing one makes Qt refuse the queued connection with a warning
    // at run time.
    qRegisterMetaType<KivoWhiteboardGraphicInfo>("KivoWhiteboardGraphicInfo");
    qRegisterMetaType<KivoWhiteboardAttribute>("KivoWhiteboardAttribute");
    qRegisterMetaType<QVector<KivoWhiteboardAttribute>>("QVector<KivoWhiteboardAttribute>");
    qRegisterMetaType<KivoSeq>("KivoSeq");
    qRegisterMetaType<KivoWhiteboardId>("KivoWhiteboardId");
    qRegisterMetaType<KivoWhiteboardGraphicId>("KivoWhiteboardGraphicId");
    qRegisterMetaType<KivoError>("KivoError");
    // Made on whichever thread asked first, it still acts on the main thread.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        if (thread() != application->thread()) {
            // A QObject can be moved only from the thread it lives on and only without a parent.
            // Both hold here, as the object is still being built and its parent is null. With no
            // application object yet, the service stays on the thread that made it.
            moveToThread(application->thread());
        }
    }
    // Made last, once the service's thread is settled. post relies on it, so no handler may be
    // registered before the constructor is done.
    m_handOff = new KivoThreadHandOff(this);
}

KivoWhiteboardService::~KivoWhiteboardService() = default;

// The handlers' only way to the tables, which have no lock. Work passed in must hold its values by
// copy, because it runs after the handler has returned and the engine's arguments may be gone.
void KivoWhiteboardService::post(std::function<void()> work) {
    m_handOff->push(std::move(work));
}

// Registers every handler before kivo_whiteboard_init, so that anything the engine raises while it
// starts already finds its receiver. The returned true says only that the start was requested; the
// engine's result reaches `callback` later, as an error code with 0 for success.
bool KivoWhiteboardService::initialize(const std::function<void(int)>& callback) {
    kivo_whiteboard_reg_init_callback(&Handlers::init, this);
    kivo_whiteboard_reg_get_list_callback(&Handlers::list, this);
    kivo_whiteboard_reg_create_callback(&Handlers::create, this);
    kivo_whiteboard_reg_added_notify(&Handlers::added, this);
    kivo_whiteboard_reg_destroy_callback(&Handlers::destroyed, this);
    kivo_whiteboard_reg_removed_notify(&Handlers::removed, this);
    kivo_whiteboard_reg_scroll_canvas_callback(&Handlers::scrollResult, this);
    kivo_whiteboard_reg_canvas_scrolled_notify(&Handlers::scrolled, this);
    kivo_whiteboard_reg_set_content_callback(&Handlers::contentSet, this);
    kivo_whiteboard_reg_content_changed_notify(&Handlers::contentChanged, this);
    // The order of these arguments matters: line, rect and ellipse have the same signature, so
    // swapping two of them would still compile and would deliver shapes under the wrong type. All
    // six share the one context at the end.
    kivo_whiteboard_canvas_reg_draw_notify(&Handlers::path, &Handlers::text, &Handlers::line,
                                           &Handlers::rect, &Handlers::ellipse, &Handlers::laser,
                                           this);
    kivo_whiteboard_canvas_reg_item_deleted_notify(&Handlers::itemDeleted, this);
    kivo_whiteboard_canvas_reg_cleared_notify(&Handlers::cleared, this);
    kivo_whiteboard_canvas_reg_item_zorder_changed_notify(&Handlers::zorderChanged, this);
    kivo_whiteboard_reg_append_h5_extra_callback(&Handlers::h5ExtraAppendResult, this);
    kivo_whiteboard_reg_h5_extra_appended_notify(&Handlers::h5ExtraAppended, this);

    // The result is handed to this thread like every callback, so it runs
    // after this call returns, with the callback filed, even when the
    // engine answered inside kivo_whiteboard_init.
    const KivoSeq seq = kivo_whiteboard_init();
    KIVO_WB_INFO(Log::WhiteboardService()) << "init seq:" << seq;
    m_initCallbacks.insert(seq, callback);
    return true;
}

// Hands the engine's result to the callback that initialize filed under the same number. A number
// with no entry is logged and otherwise ignored.
void KivoWhiteboardService::onInitResult(KivoSeq seq, int error) {
    KIVO_WB_INFO(Log::WhiteboardService()) << "init result seq:" << seq << "error:" << error;
    const auto entry = m_initCallbacks.find(seq);
    if (entry == m_initCallbacks.end()) {
        return;
    }
    // Copied out and erased before the call, so that it runs once and may itself call initialize,
    // which inserts into this table.
    const std::function<void(int)> callback = entry.value();
    m_initCallbacks.erase(entry);
    // Calling an empty std::function throws, so a caller that passed none is skipped here.
    if (callback) {
        callback(error);
    }
}

// Takes these handlers out before the engine shuts down, so that what it raises on the way does
// not reach them. Work that was posted earlier is not withdrawn here, so receivers should expect
// that a signal can still arrive after this call.
void KivoWhiteboardService::uninitialize() {
    kivo_whiteboard_reg_get_list_callback(nullptr, nullptr);
    kivo_whiteboard_reg_create_callback(nullptr, nullptr);
    kivo_whiteboard_reg_added_notify(nullptr, nullptr);
    kivo_whiteboard_reg_destroy_callback(nullptr, nullptr);
    kivo_whiteboard_reg_removed_notify(nullptr, nullptr);
    kivo_whiteboard_reg_scroll_canvas_callback(nullptr, nullptr);
    kivo_whiteboard_reg_canvas_scrolled_notify(nullptr, nullptr);
    kivo_whiteboard_reg_set_content_callback(nullptr, nullptr);
    kivo_whiteboard_reg_content_changed_notify(nullptr, nullptr);
    kivo_whiteboard_canvas_reg_draw_notify(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr);
    kivo_whiteboard_canvas_reg_item_deleted_notify(nullptr, nullptr);
    kivo_whiteboard_canvas_reg_cleared_notify(nullptr, nullptr);
    kivo_whiteboard_canvas_reg_item_zorder_changed_notify(nullptr, nullptr);
    kivo_whiteboard_reg_append_h5_extra_callback(nullptr, this);
    kivo_whiteboard_reg_h5_extra_appended_notify(nullptr, this);
    kivo_whiteboard_uninit();
    KIVO_WB_INFO(Log::WhiteboardService()) << "uninitialized";
}

// The list comes later in queryWhiteboardListResponse, under the number returned here.
KivoSeq KivoWhiteboardService::queryWhiteboardList() {
    return kivo_whiteboard_get_list();
}

QByteArray KivoWhiteboardService::attributeToJson(KivoWhiteboardAttribute attribute) {
    return whiteboardContentJson(attribute);
}

// Only the name, the aspect ratio and the content text are taken from `attribute`; its id,
// creation time, scroll position and h5 extra are not sent. The new board's id comes with
// createWhiteboardModelResponse, matched by the returned number.
KivoSeq KivoWhiteboardService::createWhiteboardModel(const KivoWhiteboardAttribute& attribute) {
    kivo_whiteboard_model* model = kivo_whiteboard_model_make(1);
    const KivoWhiteboardId unused = kivo_whiteboard_model_get_id(model);
    Q_UNUSED(unused);
    // The temporary byte array lives until the end of this statement, so the pointer is good for
    // this one call. Keeping it in a variable for later use would leave it dangling.
    kivo_whiteboard_model_set_name(model, attribute.name.toUtf8().constData());
    kivo_whiteboard_model_set_aspect_ratio(model, attribute.aspectWidth, attribute.aspectHeight);
    kivo_whiteboard_model_set_content(model, attributeToJson(attribute).constData());
    const KivoSeq seq = kivo_whiteboard_create(model);
    KIVO_WB_INFO(Log::WhiteboardService())
        << "create" << attribute.name << attribute.aspectWidth << attribute.aspectHeight
        << "mode:" << attribute.mode << "seq:" << seq;
    return seq;
}

// The id table is left alone until the answer reaches onDestroyed, because the engine may refuse
// and the board then stays.
KivoSeq KivoWhiteboardService::destroyWhiteboardModel(KivoWhiteboardId whiteboardId) {
    const KivoSeq seq = kivo_whiteboard_destroy(whiteboardId);
    KIVO_WB_INFO(Log::WhiteboardService()) << "destroy id:" << whiteboardId << "seq:" << seq;
    return seq;
}

void KivoWhiteboardService::setWhiteboardViewSize(KivoWhiteboardId whiteboardId, QSize size) {
    kivo_whiteboard_set_size(whiteboardId, size.width(), size.height());
}

void KivoWhiteboardService::setWhiteboardViewViewportSize(KivoWhiteboardId whiteboardId,
                                                          QSize size) {
    kivo_whiteboard_set_viewport_size(whiteboardId, size.width(), size.height());
}

void KivoWhiteboardService::loadCurrentGraphics(KivoWhiteboardId whiteboardId, float horizontal,
                                                float vertical) {
    KIVO_WB_INFO(Log::WhiteboardService())
        << "load current graphics id:" << whiteboardId << horizontal << vertical;
    kivo_whiteboard_load_current_graphics(whiteboardId, horizontal, vertical);
}

// Success comes back as scrolledNotify, which does not carry the number returned here; only a
// failure, scrolledError, can be matched to its request by number.
KivoSeq KivoWhiteboardService::scroll(KivoWhiteboardId whiteboardId, float horizontal,
                                      float vertical, unsigned step) {
    return kivo_whiteboard_scroll_canvas(whiteboardId, horizontal, vertical, step);
}

// Changes no table here, and neither does redo. The saved ids follow what the engine reports
// through the handlers, not what was asked of it.
void KivoWhiteboardService::undo(KivoWhiteboardId whiteboardId) {
    KIVO_WB_INFO(Log::WhiteboardService()) << "undo id:" << whiteboardId;
    kivo_whiteboard_canvas_undo(whiteboardId);
}

void KivoWhiteboardService::redo(KivoWhiteboardId whiteboardId) {
    KIVO_WB_INFO(Log::WhiteboardService()) << "redo id:" << whiteboardId;
    kivo_whiteboard_canvas_redo(whiteboardId);
}

// The saved ids stay until the engine's notification reaches onCleared, so graphicIds can still
// list them just after this call.
void KivoWhiteboardService::clear(KivoWhiteboardId whiteboardId) {
    kivo_whiteboard_canvas_clear(whiteboardId);
}

void KivoWhiteboardService::moveGraphic(KivoWhiteboardId whiteboardId,
                                        KivoWhiteboardGraphicId graphicId, int x, int y) {
    kivo_whiteboard_canvas_move_item(whiteboardId, graphicId, x, y);
}

// The array is handed on as it is and stays the caller's; it must hold at least `count` entries.
void KivoWhiteboardService::moveGraphics(KivoWhiteboardId whiteboardId,
                                         KivoWhiteboardMoveInfo* moves, int count) {
    kivo_whiteboard_canvas_move_items(whiteboardId, moves, count);
}

void KivoWhiteboardService::deleteGraphic(KivoWhiteboardId whiteboardId,
                                          KivoWhiteboardGraphicId graphicId) {
    KIVO_WB_INFO(Log::WhiteboardService())
        << "delete id:" << whiteboardId << "graphic:" << graphicId;
    kivo_whiteboard_canvas_delete_item(whiteboardId, graphicId);
}

void KivoWhiteboardService::deleteGraphics(KivoWhiteboardId whiteboardId,
                                           const QVector<KivoWhiteboardGraphicId>& graphicIds) {
    KIVO_WB_INFO(Log::WhiteboardService())
        << "delete id:" << whiteboardId << "graphics:" << graphicIds;
    // An empty list never reaches the engine. The check comes after the log line, so such a
    // request still leaves a trace.
    if (graphicIds.isEmpty()) {
        return;
    }
    kivo_whiteboard_canvas_delete_items(whiteboardId, graphicIds.constData(), graphicIds.size());
}

// Opens a graphic and returns its id. The draw calls that follow name only the whiteboard, so the
// order is beginDraw, then the draw calls of the matching type, then endDraw. Fractions of a point
// are dropped: (10.7, -2.3) goes to the engine as (10, -2).
KivoWhiteboardGraphicId KivoWhiteboardService::beginDraw(KivoWhiteboardId whiteboardId,
                                                         KivoWhiteboardGraphic graphic,
                                                         const QPointF& point) {
    KIVO_WB_INFO(Log::WhiteboardService())
        << "begin draw id:" << whiteboardId << "type:" << graphic << point;
    return kivo_whiteboard_canvas_begin_draw(whiteboardId, graphic, truncated(point.x()),
                                             truncated(point.y()));
}

void KivoWhiteboardService::drawPath(KivoWhiteboardId whiteboardId, const QPointF& point) {
    kivo_whiteboard_canvas_draw_path(whiteboardId, truncated(point.x()), truncated(point.y()));
}

// Takes one point, since the first was given to beginDraw; drawRect and drawEillpse work the same
// way.
void KivoWhiteboardService::drawLine(KivoWhiteboardId whiteboardId, const QPointF& point) {
    kivo_whiteboard_canvas_draw_line(whiteboardId, truncated(point.x()), truncated(point.y()));
}

void KivoWhiteboardService::drawRect(KivoWhiteboardId whiteboardId, const QPointF& point) {
    kivo_whiteboard_canvas_draw_rect(whiteboardId, truncated(point.x()), truncated(point.y()));
}

void KivoWhiteboardService::drawEillpse(KivoWhiteboardId whiteboardId, const QPointF& point) {
    kivo_whiteboard_canvas_draw_ellipse(whiteboardId, truncated(point.x()),
                                        truncated(point.y()));
}

// Has no position of its own: the text's point was given to beginDraw.
void KivoWhiteboardService::drawText(KivoWhiteboardId whiteboardId, const QString& text) {
    kivo_whiteboard_canvas_draw_text(whiteboardId, text.toUtf8().constData());
}

void KivoWhiteboardService::endDraw(KivoWhiteboardId whiteboardId) {
    kivo_whiteboard_canvas_end_draw(whiteboardId);
}

// The flag kept for each board makes repeated calls count once; they are not nested. After begin,
// begin, end, end the engine has seen one begin and one end, and the update closed at the first
// end.
void KivoWhiteboardService::begineUpdate(KivoWhiteboardId whiteboardId) {
    if (isUpdating(whiteboardId)) {
        return;
    }
    KIVO_WB_INFO(Log::WhiteboardService()) << "begin update id:" << whiteboardId;
    kivo_whiteboard_canvas_begin_update(whiteboardId);
    m_updating.insert(whiteboardId, true);
}

// Without an open update this does nothing, so the engine gets no end that lacks its begin.
void KivoWhiteboardService::endUpdate(KivoWhiteboardId whiteboardId) {
    if (!isUpdating(whiteboardId)) {
        return;
    }
    KIVO_WB_INFO(Log::WhiteboardService()) << "end update id:" << whiteboardId;
    kivo_whiteboard_canvas_end_update(whiteboardId);
    // Stored as false and not removed; isUpdating reads both the same way, and onRemoved drops the
    // entry along with the board.
    m_updating.insert(whiteboardId, false);
}

// A board that was never updated has no entry and reads as false.
bool KivoWhiteboardService::isUpdating(KivoWhiteboardId whiteboardId) const {
    return m_updating.value(whiteboardId, false);
}

// Puts an update of its own around the edit by calling the engine directly, not through
// begineUpdate. m_updating is not changed, so isUpdating does not show this update.
void KivoWhiteboardService::updateText(KivoWhiteboardId whiteboardId,
                                       KivoWhiteboardGraphicId graphicId, const QString& text) {
    kivo_whiteboard_canvas_begin_update(whiteboardId);
    kivo_whiteboard_canvas_edit_text(whiteboardId, graphicId, text.toUtf8().constData());
    kivo_whiteboard_canvas_end_update(whiteboardId);
}

// The text is passed on unchecked. For getWhiteboardAttribute to read it back, it has to be a JSON
// object in the form that attributeToJson writes. setContentResponse answers with the returned
// number.
KivoSeq KivoWhiteboardService::setContent(KivoWhiteboardId whiteboardId,
                                          const QString& content) {
    return kivo_whiteboard_set_content(whiteboardId, content.toUtf8().constData());
}

// The returned number turns up again only in the log, when the append fails; no signal carries it.
// A successful change is announced by h5ExtraChanged.
KivoSeq KivoWhiteboardService::appendH5Extra(KivoWhiteboardId whiteboardId,
                                             const QString& h5Extra) {
    return kivo_whiteboard_append_h5_extra(whiteboardId, h5Extra.toUtf8().constData());
}

// Asks the engine at each call and keeps no copy in the service.
QString KivoWhiteboardService::h5Extra(KivoWhiteboardId whiteboardId) {
    return engineText(kivo_whiteboard_get_h5_extra(whiteboardId));
}

// Also runs on engine threads, through Handlers::readWhiteboard, so it must not touch the
// service's tables. The id and the scroll position are not filled in here.
KivoWhiteboardAttribute KivoWhiteboardService::getWhiteboardAttribute(
    const kivo_whiteboard_model* model) {
    KivoWhiteboardAttribute attribute;
    kivo_whiteboard_model_get_aspect_ratio(model, &attribute.aspectWidth,
                                           &attribute.aspectHeight);
    attribute.name = engineText(kivo_whiteboard_model_get_name(model));
    attribute.h5Extra = engineText(kivo_whiteboard_model_get_h5_extra(model));
    attribute.createTime = kivo_whiteboard_model_get_create_time(model);

    // Going through engineText bounds the read before the JSON parser sees the text. If the
    // content is no JSON object, the page count, file and mode keep the defaults of
    // KivoWhiteboardAttribute, and the fields set above stay valid.
    readWhiteboardContent(engineText(kivo_whiteboard_model_get_content(model)).toUtf8(),
                          &attribute);
    return attribute;
}

QVariantMap KivoWhiteboardService::convertProperties(
    const KivoWhiteboardGraphicProperties* properties) {
    // Without properties the map is empty and the graphic is still reported, so receivers must be
    // ready for missing keys.
    if (!properties) {
        return {};
    }
    KivoWhiteboardPoint pos{0, 0};
    kivo_whiteboard_graphic_item_get_pos(properties, &pos);
    // Receivers find these values by key, so each spelling, "itatic" included, is part of what
    // sigUpdateItem promises: changing one here means changing its readers too. The colour is the
    // engine's number, not a QColor.
    return {
        {QStringLiteral("color"), kivo_whiteboard_graphic_item_get_color(properties)},
        {QStringLiteral("size"), kivo_whiteboard_graphic_item_get_size(properties)},
        {QStringLiteral("zorder"),
         static_cast<quint64>(kivo_whiteboard_graphic_item_get_zorder(properties))},
        {QStringLiteral("pos"), QPointF(pos.x, pos.y)},
        {QStringLiteral("operator_id"),
         engineText(kivo_whiteboard_graphic_item_get_operator_id(properties))},
        {QStringLiteral("operator_name"),
         engineText(kivo_whiteboard_graphic_item_get_operator_name(properties))},
        {QStringLiteral("bold"), kivo_whiteboard_graphic_item_get_bold(properties)},
        {QStringLiteral("itatic"), kivo_whiteboard_graphic_item_get_italic(properties)},
    };
}

// The first graphic of a board creates its list. The engine reports the same graphic again as it
// changes, so an id already present is not added twice: reports for 5, 7, 5 leave 5, 7, in order
// of first appearance.
void KivoWhiteboardService::saveGraphicId(KivoWhiteboardId whiteboardId,
                                          KivoWhiteboardGraphicId graphicId) {
    QList<KivoWhiteboardGraphicId>& ids = m_graphicIds[whiteboardId];
    if (!ids.contains(graphicId)) {
        ids.append(graphicId);
    }
}

void KivoWhiteboardService::removeGraphicId(KivoWhiteboardId whiteboardId,
                                            KivoWhiteboardGraphicId graphicId) {
    // Uses find and not [], which would create an entry for a board that has none. When the last
    // id goes, the empty list stays, so hasGraphicIdEntry remains true.
    const auto entry = m_graphicIds.find(whiteboardId);
    if (entry != m_graphicIds.end()) {
        entry->removeOne(graphicId);
    }
}

// Returns a copy, empty both for an unknown board and for one whose graphics were deleted one by
// one; hasGraphicIdEntry tells the two apart.
QList<KivoWhiteboardGraphicId> KivoWhiteboardService::graphicIds(
    KivoWhiteboardId whiteboardId) const {
    return m_graphicIds.value(whiteboardId);
}

bool KivoWhiteboardService::hasGraphicIdEntry(KivoWhiteboardId whiteboardId) const {
    return m_graphicIds.contains(whiteboardId);
}

// Holds the ids of the latest clear that found an entry, not a history of clears.
QList<KivoWhiteboardGraphicId> KivoWhiteboardService::clearedGraphicIds() const {
    return m_clearedGraphicIds;
}

void KivoWhiteboardService::onItem(KivoWhiteboardId whiteboardId,
                                   KivoWhiteboardGraphicId graphicId, uint type,
                                   const QVariantMap& properties, const QVariantList& points) {
    // A path still being drawn when its canvas was cleared sends steps after
    // the clear; they must not bring it back.
    if (type == KIVO_WHITEBOARD_GRAPHIC_PATH) {
        // Only paths are held back. If a board with graphics 5 and 7 was cleared, a late step of
        // path 7 stops here without being saved or emitted, while a new path 8 goes on.
        if (m_clearedGraphicIds.contains(graphicId)) {
            return;
        }
        KIVO_WB_INFO(Log::WhiteboardService())
            << "path id:" << whiteboardId << "graphic:" << graphicId;
    } else if (type == KIVO_WHITEBOARD_GRAPHIC_TEXT || type == KIVO_WHITEBOARD_GRAPHIC_RECT) {
        KIVO_WB_DEBUG(Log::WhiteboardService())
            << "item id:" << whiteboardId << "graphic:" << graphicId << points;
    }
    // Saved before the emit, so that a slot calling graphicIds already finds the new graphic.
    saveGraphicId(whiteboardId, graphicId);
    emit sigUpdateItem(whiteboardId, graphicId, type, properties, points);
}

void KivoWhiteboardService::onItemDeleted(KivoWhiteboardId whiteboardId,
                                          KivoWhiteboardGraphicId graphicId,
                                          const QString& operatorId,
                                          const QString& operatorName) {
    KIVO_WB_INFO(Log::WhiteboardService())
        << "item deleted id:" << whiteboardId << "graphic:" << graphicId;
    // Removed before the emit, so that slots see the list without it. An id that was not saved
    // changes nothing, and the signal is sent all the same.
    removeGraphicId(whiteboardId, graphicId);
    emit sigDeleteItem(whiteboardId, graphicId, operatorId, operatorName);
}

void KivoWhiteboardService::onCleared(KivoWhiteboardId whiteboardId, const QString& operatorId,
                                      const QString& operatorName) {
    const auto entry = m_graphicIds.find(whiteboardId);
    if (entry != m_graphicIds.end()) {
        // Kept for the check in onItem and replaced at each clear, whichever board it concerns:
        // clearing a board with 5, 7 and then one with 9 leaves just 9. The copy must come before
        // the erase, which destroys the entry.
        m_clearedGraphicIds = entry.value();
        m_graphicIds.erase(entry);
    }
    // Sent even for a board without saved ids, since the canvas may show things this table does
    // not list, such as a laser point.
    emit sigClearCanvas(whiteboardId, operatorId, operatorName);
}

void KivoWhiteboardService::onRemoved(KivoWhiteboardId whiteboardId) {
    // Both entries go before the signal, so that a slot asking about the board finds it without
    // graphics and not updating.
    m_graphicIds.remove(whiteboardId);
    m_updating.remove(whiteboardId);
    emit whiteboardRemoveNotify(whiteboardId);
}

void KivoWhiteboardService::onDestroyed(KivoSeq seq, int error, KivoWhiteboardId whiteboardId) {
    // A failed answer carries 0 in place of the board's id, so the caller has to find its request
    // by the number that destroyWhiteboardModel returned.
    if (error != 0) {
        // The whiteboard stays, and so does what is known of its graphics.
        emit destoryWhiteboardModelResponse(seq, error, 0);
        return;
    }
    // Removing a missing key does nothing, so it does not matter whether onRemoved has already
    // dropped the entry for this board.
    m_graphicIds.remove(whiteboardId);
    emit destoryWhiteboardModelResponse(seq, error, whiteboardId);
}

}  // namespace KIVOWHITEBOARDVIEW
