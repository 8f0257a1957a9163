/*
 * Shows message dialogs one at a time for all registered windows and queues the other requests by
 * window and level. showDialog starts a request if none is showing; a click, a timeout or the
 * dialog's destruction ends it, and advance() then emits tryToShowNextDialog, which leads back to
 * showDialogInner. m_showing is the gate shared by all windows. A serial number ties each ending
 * to its dialog, so several endings of one dialog move the queue on once. Leaving the room or
 * being removed from it empties everything.
 */
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"

#include <QCursor>
#include <QWidget>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/widgets/message_dialog.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_main_window_ui_mgr.h"
#include "interfaces/managers/it_share_screen_mgr.h"
#include "old_controllers/room_scene/sharing/desktop_windows/screen_share_window_filter.h"

namespace sorvel {
namespace global {
namespace mgr {

namespace {

const int kEdgeDistance = 30;
const int kConfirmButtonId = 0;
const int kCancelButtonId = 1;

// Countdown and danger keep the defaults of the button type.
ITDialogUIMgr::DialogButton makeButton(int id, int weight, const QString& text) {
    ITDialogUIMgr::DialogButton button;
    button.id = id;
    button.weight = weight;
    button.text = text;
    return button;
}

QList<TMessageDialog::ButtonInfo> toButtonInfos(const QList<ITDialogUIMgr::DialogButton>& buttons) {
    QList<TMessageDialog::ButtonInfo> infos;
    for (const ITDialogUIMgr::DialogButton& button : buttons) {
        TMessageDialog::ButtonInfo info;
        info.id = button.id;
        info.countdown = button.countdown;
        info.weight = button.weight;
        info.text = button.text;
        info.danger = button.danger;
        infos << info;
    }
    return infos;
}

QList<TMessageDialog::SelectOption> toSelectOptions(
    const QList<ITDialogUIMgr::DialogSingleSelectOption>& options) {
    QList<TMessageDialog::SelectOption> converted;
    for (const ITDialogUIMgr::DialogSingleSelectOption& option : options) {
        TMessageDialog::SelectOption item;
        item.id = option.id;
        item.selected = option.selected;
        item.text = option.text;
        converted << item;
    }
    return converted;
}

// The way back from toButtonInfos, so that callbacks deal only in the manager's own types.
ITDialogUIMgr::DialogButton fromButtonInfo(const TMessageDialog::ButtonInfo& info) {
    ITDialogUIMgr::DialogButton button = makeButton(info.id, info.weight, info.text);
    button.countdown = info.countdown;
    button.danger = info.danger;
    return button;
}

ITDialogUIMgr::DialogSingleSelectOption fromSelectOption(const TMessageDialog::SelectOption& item) {
    ITDialogUIMgr::DialogSingleSelectOption option;
    option.id = item.id;
    option.selected = item.selected;
    option.text = item.text;
    return option;
}

// The window's area in the coordinates the dialog is moved in: the window's
// own for a child dialog, the screen's for a top-level one.
QRect placementArea(const QWidget& window, bool childOfWindow) {
    if (childOfWindow)
        return window.rect();
    return QRect(window.mapToGlobal(QPoint(0, 0)), window.size());
}

// With no share manager to ask, the answer is no.
bool sharesOwnScreen() {
    const auto* share = context_helper::inMeetingInstance<ITShareScreenMgr>();
    return share != nullptr && share->isCurrentMemberSharingScreen();
}

}  // namespace

TDialogUIMgr::TDialogUIMgr(QObject* parent) : QObject(parent) {
    // The manager is its own receiver, so on its own thread the next dialog is shown before the
    // emit returns.
    connect(this, &TDialogUIMgr::tryToShowNextDialog, this, &TDialogUIMgr::showDialogInner);
    m_capture = new TInRoomEventCapture(this);
    // Opens the gate without closing a dialog or emptying a queue. A dialog left from before loses
    // its claim, and its ending no longer moves the queue.
    m_capture->enterRoomHandler = [this](TInRoomEvent*) {
        m_showing = false;
        m_shownSerial = 0;
    };
    m_capture->leaveRoomHandler = [this](TInRoomEvent*) { clearDialog(); };
    m_capture->roomKickOutHandler = [this](TInRoomEvent*) { clearDialog(); };
}

// The dialog on screen is a top-level window of its own; it goes with the
// manager.
TDialogUIMgr::~TDialogUIMgr() {
    if (!m_shownDialog.isNull()) {
        // Cut off first, so that nothing the closing dialog emits reaches a manager being
        // destroyed.
        disconnect(m_shownDialog.data(), nullptr, this, nullptr);
        m_shownDialog->close();
    }
}

// Adding a window under a name already in use also drops the requests still waiting for the old
// one.
void TDialogUIMgr::addWindow(QPointer<QWidget> window, ITDialogUIMgr::WindowName name) {
    removeWindow(name);
    m_windows.insert(name, window);
    logWindows("add window ", name);
}

// Drops the window and its waiting requests; a dialog already on screen stays.
void TDialogUIMgr::removeWindow(ITDialogUIMgr::WindowName name) {
    m_params.remove(name);
    m_windows.remove(name);
    logWindows("remove window ", name);
}

void TDialogUIMgr::logWindows(const char* what, ITDialogUIMgr::WindowName name) const {
    QList<int> names;
    for (auto it = m_windows.constBegin(); it != m_windows.constEnd(); ++it)
        names << it.key();
    HALLA_INFO.nospace() << what << name << ", now is :" << names;
}

void TDialogUIMgr::showDialog(const ITDialogUIMgr::DialogParam& param,
                              const ITDialogUIMgr::DialogCallback& callback) {
    // A request for a name without a window is dropped, and its callback is not called.
    if (!m_windows.contains(param.windowName))
        return;
    Params& params = m_params[param.windowName];
    // Level 1 is urgent, 2 is low, and any other value counts as normal. Within a queue, requests
    // keep their order.
    QList<Request>& list = param.level == 1   ? params.urgent
                           : param.level == 2 ? params.low
                                              : params.normal;
    list.append(Request(param, callback));
    // While a dialog is up, even an urgent request waits: the level decides who comes next and
    // does not replace the dialog shown.
    if (!m_showing)
        showDialogInner(param.windowName);
}

void TDialogUIMgr::showDialogInner(ITDialogUIMgr::WindowName name) {
    const QPointer<QWidget> window = m_windows.value(name);
    // The window was destroyed or never added. Its requests, if any, stay queued and the gate is
    // left as it was.
    if (window.isNull())
        return;
    Params& params = m_params[name];
    QList<Request>* list = !params.urgent.isEmpty()   ? &params.urgent
                           : !params.normal.isEmpty() ? &params.normal
                           : !params.low.isEmpty()    ? &params.low
                                                      : nullptr;
    // Reached when advance() found nobody waiting and fell back to the primary window.
    if (list == nullptr) {
        m_showing = false;
        return;
    }
    // Taken by value, because param refers into it for the rest of the method and must not depend
    // on the queue.
    const Request request = list->takeFirst();
    const ITDialogUIMgr::DialogParam& param = request.first;
    m_showing = true;

    auto* dialog = new TMessageDialog;
    m_shownDialog = dialog;
    m_shownId = param.id;
    // The counter only goes up, so a late report from an old dialog cannot match a newer one. In
    // m_shownSerial, 0 means that no dialog may advance the queue.
    const quint64 serial = ++m_lastSerial;
    m_shownSerial = serial;

    // A dialog of its own holds at least its window: a click behind it must
    // not open a panel or another window while the question is open.
    const bool childOfWindow = param.topLevel == 0;
    if (childOfWindow)
        dialog->setParent(window.data());
    else
        dialog->holdOwnerWindow(window.data());
    const auto modality = static_cast<Qt::WindowModality>(param.modality);
    // Has to come before the dialog is shown, as Qt does not apply a new modality to a window
    // already visible.
    if (modality != Qt::NonModal)
        dialog->setWindowModality(modality);
    dialog->setDeleteOnClose(true);
    dialog->setOptions(toSelectOptions(param.options));
    dialog->setButtons(toButtonInfos(param.buttons));
    dialog->setTitle(param.title);
    dialog->setWindowName(param.windowTitle);
    dialog->setMessage(param.message);

    const ITDialogUIMgr::DialogCallback callback = request.second;
    connect(dialog, &TMessageDialog::buttonClicked, this,
            [this, callback, serial](const TMessageDialog::ButtonInfo& button,
                                     const TMessageDialog::SelectOption& option) {
                // Runs before advancing, while the gate is still shut, so a dialog asked for in
                // the callback is queued and not put on top of this one. If the callback closes
                // this dialog by ID, the queue has already moved on and advanceFrom does nothing.
                if (callback)
                    callback(fromButtonInfo(button), fromSelectOption(option));
                advanceFrom(serial);
            });
    // Without these the showing flag would stay set and every later dialog
    // would wait.
    connect(dialog, &TMessageDialog::countdownTimeout, this,
            [this, serial] { advanceFrom(serial); });
    // Queued: a child dialog dies inside its window's destructor, when the
    // window must not be offered the next request yet.
    connect(
        dialog, &QObject::destroyed, this, [this, serial] { advanceFrom(serial); },
        Qt::QueuedConnection);

    // The size must be settled first, as half of it is taken off the centre. In a window of 800 by
    // 600 the centre of a child's area is (399, 299), because QRect's last column and row are 799
    // and 599; a dialog of 400 by 200 then goes to (199, 199).
    dialog->adjustSize();
    const QRect area = placementArea(*window, childOfWindow);
    QPoint topLeft = area.center() - QPoint(dialog->width() / 2, dialog->height() / 2);
    if (param.position == 1)
        topLeft.setY(area.top() + kEdgeDistance);
    else if (param.position == 2)
        topLeft.setY(area.top() + area.height() - kEdgeDistance);
    // A question asked during the user's own screen share stands on the
    // shared desktop (its room window is hidden): it is the sharer's alone,
    // from its first frame on.
    if (!childOfWindow && sharesOwnScreen())
        screen_share_window_filter::keepOutOfSharing(dialog);
    dialog->show(topLeft);
}

// A click and the destruction after it both report here. For dialog 7 the first report clears the
// serial and advances; the second finds 0, or 8 if another dialog is up, and is ignored.
void TDialogUIMgr::advanceFrom(quint64 serial) {
    if (serial != 0 && serial == m_shownSerial)
        advance();
}

void TDialogUIMgr::advance() {
    // Both are reset before the emit, since showing the next dialog sets them again within it.
    m_shownSerial = 0;
    m_showing = false;
    emit tryToShowNextDialog(activateWindowName());
}

// A window that no longer exists keeps its requests but is not chosen:
// choosing it would show nothing.
ITDialogUIMgr::WindowName TDialogUIMgr::activateWindowName() const {
    // The first window found with a waiting request wins, whatever the level: an urgent request
    // for another window does not go ahead of it. Levels order requests only within one window.
    for (auto it = m_params.constBegin(); it != m_params.constEnd(); ++it) {
        const Params& params = it.value();
        const bool waiting =
            !params.urgent.isEmpty() || !params.normal.isEmpty() || !params.low.isEmpty();
        if (waiting && !m_windows.value(it.key()).isNull())
            return it.key();
    }
    // Also the answer when nothing waits; showDialogInner then finds no window or empty queues and
    // shows nothing.
    return kWindowPrimaryMain;
}

void TDialogUIMgr::closeDialog(const QString& id) {
    if (!m_shownDialog.isNull() && m_shownId == id) {
        // Cleared before closing, so the dialog's later destruction is not taken for a second
        // ending; the queue is moved on directly instead.
        m_shownSerial = 0;
        m_shownDialog->close();
        advance();
        return;
    }
    for (auto it = m_params.begin(); it != m_params.end(); ++it) {
        for (QList<Request>* list : {&it->urgent, &it->normal, &it->low}) {
            for (int i = 0; i < list->size(); ++i) {
                // A waiting request goes without its callback being called. The search ends at the
                // first match, so another request with the same ID stays, and the index is not
                // used after the removal.
                if (list->at(i).first.id == id) {
                    list->removeAt(i);
                    return;
                }
            }
        }
    }
}

void TDialogUIMgr::showOkDialog(const QString& title,
                                const QString& message,
                                const std::function<void()>& callback,
                                ITDialogUIMgr::WindowName name) {
    ITDialogUIMgr::DialogParam param;
    param.windowName = name;
    param.title = title;
    param.message = message;
    param.buttons << makeButton(kConfirmButtonId, 1, KivoWordings::m_confirm);
    showDialog(param, [callback](const DialogButton&, const DialogSingleSelectOption&) {
        if (callback)
            callback();
    });
}

void TDialogUIMgr::showSimpleConfirmDialog(const QString& title,
                                           const QString& message,
                                           const std::function<void(bool)>& callback) {
    showSimpleConfirmDialog(title, message, QString(), callback);
}

void TDialogUIMgr::showSimpleConfirmDialog(const QString& title,
                                           const QString& message,
                                           const QString& id,
                                           const std::function<void(bool)>& callback) {
    ITDialogUIMgr::DialogParam param;
    param.id = id;
    param.title = title;
    param.message = message;
    showSimpleConfirmDialog(param, callback);
}

// The other two overloads end up here. The request is copied because its window name and buttons
// are replaced: the window follows the cursor, and the buttons are always cancel and confirm.
void TDialogUIMgr::showSimpleConfirmDialog(const ITDialogUIMgr::DialogParam& asked,
                                           const std::function<void(bool)>& callback) {
    ITDialogUIMgr::DialogParam param = asked;
    param.windowName = currentCursorWindowName();
    param.buttons = {makeButton(kCancelButtonId, 0, KivoWordings::m_cancel),
                     makeButton(kConfirmButtonId, 1, KivoWordings::m_confirm)};
    showDialog(param, [callback](const DialogButton& button, const DialogSingleSelectOption&) {
        // Gives true for confirm and false for cancel, the only other button.
        if (callback)
            callback(button.id == kConfirmButtonId);
    });
}

ITDialogUIMgr::WindowName TDialogUIMgr::currentCursorWindowName() const {
    auto* windows = context_helper::globalInstance<ITMainWindowUIMgr>();
    if (windows == nullptr || !windows->isMultiScreen())
        return kWindowPrimaryMain;
    const QWidget* secondary = windows->getMainWindow(ITMainWindowUIMgr::kMainWindowSharing);
    // The geometry of a top-level window is in screen coordinates, as is the cursor position, so
    // the two compare directly. A cursor outside this window means the primary one.
    if (secondary != nullptr && secondary->geometry().contains(QCursor::pos()))
        return kWindowSecondaryMain;
    return kWindowPrimaryMain;
}

// Empties the queues but leaves the window registered, unlike removeWindow. Using find avoids
// creating an entry for a name that has none.
void TDialogUIMgr::clearDialogParams(ITDialogUIMgr::WindowName name) {
    const auto found = m_params.find(name);
    if (found != m_params.end())
        *found = Params();
}

void TDialogUIMgr::clearDialog() {
    // Relies on the window names being consecutive numbers from kWindowNone to kWindowCloudDisk;
    // one added outside that range would not be cleared.
    for (int name = kWindowNone; name <= kWindowCloudDisk; ++name)
        removeWindow(static_cast<ITDialogUIMgr::WindowName>(name));
    // Closed after the queues are emptied and with its serial kept: its destruction then opens the
    // gate through advanceFrom and finds no old request to show.
    if (!m_shownDialog.isNull())
        m_shownDialog->close();
}

}  // namespace mgr
}  // namespace global
}  // namespace sorvel
