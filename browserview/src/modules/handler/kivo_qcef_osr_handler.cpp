/*
 * Keeps the view, popup and frame geometry of an off-screen browser and passes what the runtime
 * paints on to Qt signals. The view rectangle and the registered functions answer the runtime's
 * questions about size, screen and scale. OnPopupSize scales a popup to frame pixels and places it
 * inside the last view frame; OnPaint then uses that rectangle to clip popup frames, and records
 * the size of each view frame for the next placement. Hiding the popup clears its rectangles,
 * which also ends the repaint requests that view frames make for it. Context menus run as a
 * blocking QMenu whose actions end in menuEventProcess.
 */
#include "modules/handler/kivo_qcef_osr_handler.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QToolTip>
#include <QtDebug>
#include <algorithm>

#include "runtime/kivo_qcef_browser.h"

namespace {

// Keeps one extent inside [0, limit): moved back by its overhang, never below 0.
int placeWithin(int origin, int extent, int limit) {
    // A negative origin is raised to 0 before the overhang is measured. With limit 800, origin 700
    // and extent 200 end at 900, so the result is 600; an extent of 900 fits nowhere and starts at
    // 0, overhanging at the far end.
    const int start = std::max(origin, 0);
    if (start + extent <= limit)
        return start;
    return std::max(limit - extent, 0);
}

}  // namespace

// Registers the argument types of the signals under these names as well, so that Qt can find them
// by name, as queued connections do. Registering again with each further handler is harmless.
KivoQCefOsrHandler::KivoQCefOsrHandler() {
    qRegisterMetaType<KivoQCefRenderHandler::PaintElementType>(
        "CefRenderHandler::PaintElementType");
    qRegisterMetaType<QVector<QRect>>("QVector<QRect>");
    qRegisterMetaType<KivoQCefCursorHandle>("cef_cursor_handle_t");
    qRegisterMetaType<KivoQCefCursorType>("cef_cursor_type_t");
    qRegisterMetaType<KivoQCefRange>("CefRange");
    qRegisterMetaType<KivoQCefRectList>("RectList");
}

// The rectangle is stored before WasResized because the runtime answers that call by asking
// GetViewRect again. Without a browser it is only stored and serves the first question later. A 0
// x 600 rectangle loses its position too, and viewRect() then returns (0, 0, 1, 1).
void KivoQCefOsrHandler::setCefViewRect(const QRect& rect) {
    viewRect_ = (rect.width() < 1 || rect.height() < 1)
                    ? KivoQCefRect(0, 0, 1, 1)
                    : KivoQCefRect(rect.x(), rect.y(), rect.width(), rect.height());
    if (KivoQCefBrowser* b = browser())
        b->GetHost()->WasResized();
}

QRect KivoQCefOsrHandler::viewRect() const {
    return QRect(viewRect_.x, viewRect_.y, viewRect_.width, viewRect_.height);
}

void KivoQCefOsrHandler::registerGetScreenPosFunc(ScreenPosFunction function) {
    screenPosFunction_ = std::move(function);
}

void KivoQCefOsrHandler::registerGetRootScreenFunc(RootScreenFunction function) {
    rootScreenFunction_ = std::move(function);
}

void KivoQCefOsrHandler::registerGetScreenInfoFunc(ScreenInfoFunction function) {
    screenInfoFunction_ = std::move(function);
}

void KivoQCefOsrHandler::registerGetMenuGlobalPosFunc(MenuGlobalPosFunction function) {
    menuGlobalPosFunction_ = std::move(function);
}

// Moves the popup but keeps its size. Until the first view frame has arrived both limits are 0, so
// the popup lands at (0, 0).
KivoQCefRect KivoQCefOsrHandler::GetPopupRectInWebView(const KivoQCefRect& original) const {
    KivoQCefRect placed = original;
    placed.x = placeWithin(original.x, original.width, viewWidth_);
    placed.y = placeWithin(original.y, original.height, viewHeight_);
    return placed;
}

// The result tells whether the identifier is known, not whether the command had an effect.
// Navigation goes to the browser itself, editing and view source to its main frame through
// runFrameCommand.
bool KivoQCefOsrHandler::menuEventProcess(KivoQCefBrowser* browser,
                                          int commandId,
                                          KivoQCefRefPtr<KivoQCefContextMenuParams>) {
    if (!browser) {
        return false;
    }
    using Command = KivoQCefBrowser::FrameCommand;
    switch (commandId) {
        case MENU_ID_BACK:
            browser->GoBack();
            break;
        case MENU_ID_FORWARD:
            browser->GoForward();
            break;
        case MENU_ID_RELOAD:
            browser->Reload();
            break;
        case MENU_ID_RELOAD_NOCACHE:
            browser->ReloadIgnoreCache();
            break;
        case MENU_ID_STOPLOAD:
            browser->StopLoad();
            break;
        case MENU_ID_UNDO:
            browser->runFrameCommand(Command::Undo);
            break;
        case MENU_ID_REDO:
            browser->runFrameCommand(Command::Redo);
            break;
        case MENU_ID_CUT:
            browser->runFrameCommand(Command::Cut);
            break;
        case MENU_ID_COPY:
            browser->runFrameCommand(Command::Copy);
            break;
        case MENU_ID_PASTE:
            browser->runFrameCommand(Command::Paste);
            break;
        case MENU_ID_DELETE:
            browser->runFrameCommand(Command::Delete);
            break;
        case MENU_ID_SELECT_ALL:
            browser->runFrameCommand(Command::SelectAll);
            break;
        case MENU_ID_FIND:
            qCritical() << "Not implemented reached in" << Q_FUNC_INFO;
            break;
        case MENU_ID_PRINT:
            browser->Print();
            break;
        case MENU_ID_VIEW_SOURCE:
            browser->runFrameCommand(Command::ViewSource);
            break;
        case MENU_ID_ADD_TO_DICTIONARY:
            // The runtime keeps no spelling dictionary that words could be added to.
            qWarning() << "add to dictionary is not available in this runtime";
            break;
        default:
            return false;
    }
    return true;
}

// Returns true on every path, so a switched-off menu is answered like one that was shown. The call
// blocks in menu.exec until the menu closes, and a chosen command is carried out by the action's
// slot.
bool KivoQCefOsrHandler::RunContextMenu(KivoQCefBrowser* browser,
                                        KivoQCefRefPtr<KivoQCefContextMenuParams> params,
                                        KivoQCefRefPtr<KivoQCefMenuModel> model) {
    if (!menuEnabled() || !params || !model) {
        return true;
    }
    // The menu runs its own event loop; neither this handler nor the browser may go meanwhile.
    KivoQCefRefPtr<KivoQCefOsrHandler> self(this);
    // The browser is watched, not owned: if it is destroyed while the menu is open, the pointer
    // turns null and the chosen command is dropped.
    QPointer<KivoQCefBrowser> guarded(browser);
    // Declared after `self`, so it is destroyed first: its actions and the references their slots
    // hold are gone before `self` lets go of the handler.
    QMenu menu;
    for (int i = 0; i < model->GetCount(); ++i) {
        QAction* action = menu.addAction(model->GetLabelAt(i));
        action->setEnabled(model->IsEnabledAt(i));
        // The slot keeps the model and the parameters alive and holds the row by value; the row is
        // turned into a command identifier only when the action fires.
        QObject::connect(action, &QAction::triggered, this, [self, guarded, model, params, i] {
            if (guarded)
                self->menuEventProcess(guarded, model->GetCommandIdAt(i), params);
        });
    }
    const QPoint at = menuGlobalPosFunction_
                          ? menuGlobalPosFunction_(QPoint(params->GetXCoord(), params->GetYCoord()))
                          : QCursor::pos();
    menu.exec(at);
    return true;
}

bool KivoQCefOsrHandler::OnKeyEvent(KivoQCefBrowser*, const KivoQCefKeyEvent&) {
    return false;
}

// An empty text is the request to take the current tooltip away.
bool KivoQCefOsrHandler::OnTooltip(KivoQCefBrowser*, QString& text) {
    if (text.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(QCursor::pos(), text);
    }
    return true;
}

// Without a registered function the answer is false and `rect` stays as the caller passed it.
bool KivoQCefOsrHandler::GetRootScreenRect(KivoQCefBrowser*, KivoQCefRect& rect) {
    return rootScreenFunction_ ? rootScreenFunction_(rect) : false;
}

void KivoQCefOsrHandler::GetViewRect(KivoQCefBrowser*, KivoQCefRect& rect) {
    rect = viewRect_;
}

bool KivoQCefOsrHandler::GetScreenPoint(KivoQCefBrowser*,
                                        int viewX,
                                        int viewY,
                                        int& screenX,
                                        int& screenY) {
    return screenPosFunction_ ? screenPosFunction_(viewX, viewY, screenX, screenY) : false;
}

// Also used by OnPopupSize, which leaves the popup unscaled when this returns false.
bool KivoQCefOsrHandler::GetScreenInfo(KivoQCefBrowser*, KivoQCefScreenInfo& info) {
    return screenInfoFunction_ ? screenInfoFunction_(info) : false;
}

// Showing needs no work here, since the popup has no place until OnPopupSize reports one. On
// hiding, the rectangles are cleared before the view is invalidated, so the view frame that
// follows does not ask for the popup again.
void KivoQCefOsrHandler::OnPopupShow(KivoQCefBrowser* browser, bool show) {
    if (show)
        return;
    popupRect_ = KivoQCefRect();
    reportedPopupRect_ = KivoQCefRect();
    if (browser)
        browser->GetHost()->Invalidate(PET_VIEW);
}

// An empty size is ignored and the earlier rectangle stays. For example (700, 10, 200, 100) at
// scale 1.5 is reported as (1050, 15, 300, 150); in a view frame 1200 wide it would end at 1350,
// so its x is placed at 900. Fractions are cut off: 101 becomes 151.
void KivoQCefOsrHandler::OnPopupSize(KivoQCefBrowser* browser, const KivoQCefRect& rect) {
    if (rect.width <= 0 || rect.height <= 0)
        return;
    reportedPopupRect_ = rect;
    KivoQCefScreenInfo info;
    if (GetScreenInfo(browser, info)) {
        const float scale = info.device_scale_factor;
        reportedPopupRect_.x = static_cast<int>(static_cast<float>(rect.x) * scale);
        reportedPopupRect_.y = static_cast<int>(static_cast<float>(rect.y) * scale);
        reportedPopupRect_.width = static_cast<int>(static_cast<float>(rect.width) * scale);
        reportedPopupRect_.height = static_cast<int>(static_cast<float>(rect.height) * scale);
    }
    popupRect_ = GetPopupRectInWebView(reportedPopupRect_);
}

void KivoQCefOsrHandler::OnPaint(KivoQCefBrowser* browser,
                                 PaintElementType type,
                                 const KivoQCefRectList& dirtyRects,
                                 const void* buffer,
                                 int width,
                                 int height) {
    if (!buffer || width <= 0 || height <= 0)
        return;
    // Wrapped, not copied: valid for this call only.
    const QImage image(static_cast<const uchar*>(buffer), width, height, QImage::Format_ARGB32);
    if (type == PET_POPUP) {
        const int x = popupRect_.x;
        const int y = popupRect_.y;
        // The skips count image columns and rows left of or above the view; x = -5 would give 5.
        // Placement keeps both coordinates at 0 or more, so a placed popup skips nothing.
        const int skipPixels = x < 0 ? -x : 0;
        const int skipRows = y < 0 ? -y : 0;
        QRect target;
        target.setLeft(std::max(x, 0));
        target.setTop(std::max(y, 0));
        // QRect's right and bottom edges are inclusive, hence the -1: a 300 wide image at x = 900
        // in a 1200 wide view gets right = 1199. The size comes from the image, not from
        // popupRect_, and is cut at the view's edge.
        target.setRight(std::min(width + std::max(x, 0), viewWidth_) - 1);
        target.setBottom(std::min(height + std::max(y, 0), viewHeight_) - 1);
        emit cefPopupPaintUpdate(image, skipPixels, skipRows, target);
        return;
    }
    if (type != PET_VIEW)
        return;
    // Only view frames get this far, so a popup's size never replaces the view's. Both values must
    // be set before the popup is invalidated below, because its painting is clipped against them.
    viewWidth_ = width;
    viewHeight_ = height;
    QVector<QRect> rects;
    rects.reserve(static_cast<int>(dirtyRects.size()));
    for (const KivoQCefRect& r : dirtyRects)
        rects.append(QRect(r.x, r.y, r.width, r.height));
    // The flag stops a recursion: if the request below leads to another view frame before it
    // returns, that frame does not ask for the popup again.
    if (!paintingPopup_ && popupRect_.width > 0 && popupRect_.height > 0 && browser) {
        // New view pixels cover the popup: have it painted again on top.
        paintingPopup_ = true;
        browser->GetHost()->Invalidate(PET_POPUP);
        paintingPopup_ = false;
    }
    // Copying a QImage that wraps a foreign buffer copies no pixels, so a queued receiver would
    // read the buffer after this call has ended. Receivers need a direct connection.
    emit cefViewPaintUpdate(image, rects);
}

void KivoQCefOsrHandler::OnCursorChange(KivoQCefBrowser*,
                                        KivoQCefCursorHandle cursor,
                                        KivoQCefCursorType type,
                                        const KivoQCefCursorInfo&) {
    emit cefCursorChanged(cursor, type);
}

void KivoQCefOsrHandler::OnImeCompositionRangeChanged(KivoQCefBrowser*,
                                                      const KivoQCefRange& selectedRange,
                                                      const KivoQCefRectList& characterBounds) {
    emit ImeCompositionRangeChanged(selectedRange, characterBounds);
}
