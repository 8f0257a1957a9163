/*
 * Drives the recording indicator from two sides: the recording manager's signal and a direct read
 * of its current state. Either one ends in onRecordStateChanged, which shows and starts the view
 * or hides and stops it. Because the view and the room entry can come in either order, both
 * createView and onEnterRoom read the state themselves.
 */
#include "managers/in_room/ui/record/t_record_ui_mgr.h"

#include <QCoreApplication>

#include "common/context/context_helper.h"
#include "entry/in_room_event_capture.h"
#include "ui/in_room/t_record_view.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

void registerType() {
    qRegisterMetaType<TRecordUIMgr*>();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TRecordUIMgr::TRecordUIMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoom(event); };
}

TRecordUIMgr::~TRecordUIMgr() {
    // The guarded pointer is null if the embedding window has already deleted the view, and
    // deleting null does nothing.
    delete m_view.data();
}

// Whatever the enter result: a recording may already run in the room.
void TRecordUIMgr::onEnterRoom(TInRoomEvent*) {
    applyCurrentState();
    // The signal reports only later changes, hence the read of the state above. The unique
    // connection keeps a second room entry from handling each change twice.
    context_helper::tconnect(
        TContextEngine::kContextTypeInMeeting, QStringLiteral("Sorvel.ITRecordMgr"),
        SIGNAL(recordStateChanged(ITRecordMgr::RecordState)), this,
        SLOT(onRecordStateChanged(ITRecordMgr::RecordState)), Qt::UniqueConnection);
}

void TRecordUIMgr::applyCurrentState() {
    if (auto* record = context_helper::inMeetingInstance<ITRecordMgr>())
        onRecordStateChanged(record->state());
}

QWidget* TRecordUIMgr::createView() {
    if (m_view.isNull()) {
        m_view = new ui::TRecordView();
        m_view->setObjectName(QStringLiteral("record_view"));
        m_view->hide();
        // Brings a view made in the middle of a recording up to date; without it the view would
        // stay hidden until the next state change.
        applyCurrentState();
    }
    return m_view;
}

QWidget* TRecordUIMgr::getView() const {
    return m_view;
}

void TRecordUIMgr::onRecordStateChanged(ITRecordMgr::RecordState state) {
    if (m_view.isNull())
        return;
    const bool recording = state == ITRecordMgr::kRecordStateRecording;
    m_view->setVisible(recording);
    if (recording)
        m_view->start(QString());
    else
        m_view->stop();
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
