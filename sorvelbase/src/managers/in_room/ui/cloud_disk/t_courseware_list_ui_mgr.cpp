/*
 * Keeps one controller per cloud-disk area in a hash and forwards each call to the controller of
 * the area asked for. createView() is the only place that makes a controller; the other calls do
 * nothing, or return null or false, when there is none. A controller's entry is dropped when its
 * window is destroyed.
 */
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr.h"

#include <QCoreApplication>

#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"
#include "platform/widget_toolkit/kivo_window.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

void registerType() {
    qRegisterMetaType<TCoursewareListUIMgr*>();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TCoursewareListUIMgr::TCoursewareListUIMgr(QObject* parent) : QObject(parent) {}

TCoursewareListUIMgr::~TCoursewareListUIMgr() = default;

KivoWindow* TCoursewareListUIMgr::createView(CloudDiskZoomType type) {
    // operator[] adds an empty entry for a new area, and the reference lets the new controller be
    // stored straight into it.
    QPointer<TCoursewareListUIMgrPrivate>& slot = m_controllers[type];
    if (slot.isNull())
        slot = new TCoursewareListUIMgrPrivate(type, this);
    TCoursewareListUIMgrPrivate* controller = slot.data();
    if (KivoWindow* window = controller->getView())
        return window;
    KivoWindow* window = controller->createView();
    QPointer<TCoursewareListUIMgr> self(this);
    QPointer<TCoursewareListUIMgrPrivate> owner(controller);
    // Connected after the controller's own destroyed handler, so the controller has already
    // dropped its widget pointers when it is scheduled for deletion here.
    connect(window, &QObject::destroyed, this, [self, owner, type]() {
        if (self.isNull())
            return;
        if (!owner.isNull())
            owner->deleteLater();
        // A newer controller of the area stays.
        if (self->m_controllers.value(type) == owner)
            self->m_controllers.remove(type);
    });
    return window;
}

KivoWindow* TCoursewareListUIMgr::getView(CloudDiskZoomType type) {
    TCoursewareListUIMgrPrivate* controller = this->controller(type);
    return controller != nullptr ? controller->getView() : nullptr;
}

void TCoursewareListUIMgr::openRootFolder(CloudDiskZoomType type) {
    if (TCoursewareListUIMgrPrivate* controller = this->controller(type))
        controller->openRootFolder();
}

void TCoursewareListUIMgr::refreshCurrentFolder(CloudDiskZoomType type) {
    if (TCoursewareListUIMgrPrivate* controller = this->controller(type))
        controller->refreshCurrentFolder();
}

void TCoursewareListUIMgr::attachTopLevelWidget(QWidget* widget) {
    for (const QPointer<TCoursewareListUIMgrPrivate>& controller : qAsConst(m_controllers)) {
        if (!controller.isNull())
            controller->attachTopLevelWidget(widget);
    }
}

void TCoursewareListUIMgr::setButtonVisible(BtnType type, bool visible) {
    if (type != kUploadButton)
        return;
    for (const QPointer<TCoursewareListUIMgrPrivate>& controller : qAsConst(m_controllers)) {
        if (!controller.isNull())
            controller->setUploadButtonVisible(visible);
    }
}

bool TCoursewareListUIMgr::buttonVisible(BtnType type) {
    if (type != kUploadButton)
        return false;
    // The first live controller answers for all, in no fixed order; setButtonVisible() gives each
    // the same value.
    for (const QPointer<TCoursewareListUIMgrPrivate>& controller : qAsConst(m_controllers)) {
        if (!controller.isNull())
            return controller->uploadButtonVisible();
    }
    return false;
}

TCoursewareListUIMgrPrivate* TCoursewareListUIMgr::controller(CloudDiskZoomType type) const {
    // value() adds no entry for an unknown area, as operator[] would.
    return m_controllers.value(type).data();
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
