#include "export_impl/export_impl_module.h"

#include <QCoreApplication>

#include "common/context/context_engine.h"
#include "entry/in_room_event.h"
#include "export_impl/customized_ui_inner/export_customized_bottom_toolbar_controller.h"
#include "export_impl/customized_ui_inner/export_customized_disk_controller.h"
#include "export_impl/customized_ui_inner/export_customized_layout_controller.h"
#include "export_impl/customized_ui_inner/export_customized_recording_controller.h"
#include "export_impl/customized_ui_inner/export_customized_top_toolbar_controller.h"
#include "export_impl/customized_ui_inner/export_customized_ui_mgr.h"
#include "export_impl/customized_ui_inner/export_customized_watermark_controller.h"
#include "export_impl/export_meeting_service_mgr.h"
#include "export_impl/export_meeting_setting_mgr.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

namespace {

// The IoC container creates the nine classes by name.
void registerExportTypes() {
    qRegisterMetaType<TExportMeetingSettingMgr*>();
    qRegisterMetaType<TExportCustomizedUiMgr*>();
    qRegisterMetaType<TExportCustomizedTopToolbarController*>();
    qRegisterMetaType<TExportCustomizedRecordingController*>();
    qRegisterMetaType<TExportCustomizedLayoutController*>();
    qRegisterMetaType<TExportCustomizedDiskController*>();
    qRegisterMetaType<TExportCustomizedWatermarkController*>();
    qRegisterMetaType<TExportCustomizedBottomToolbarController*>();
    qRegisterMetaType<TExportMeetingServiceMgr*>();
    // Types of the export signals, for queued subscribers.
    qRegisterMetaType<sorvel_base::SVMeetingBarHiddenMode>("sorvel_base::SVMeetingBarHiddenMode");
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<ITExportCustomizedLayoutController::LayoutMode>(
        "ITExportCustomizedLayoutController::LayoutMode");
    qRegisterMetaType<ITExportCustomizedBottomToolbarController::BottomToolbarButton>(
        "ITExportCustomizedBottomToolbarController::BottomToolbarButton");
    qRegisterMetaType<ITExportCustomizedDiskController::DiskButton>(
        "ITExportCustomizedDiskController::DiskButton");
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerExportTypes)

const QHash<QString, QString>& TExportImplModule::exportCatalogue() {
    static const QHash<QString, QString> catalogue = {
        {QStringLiteral("Sorvel.ITExportMeetingSettingMgr"),
         QStringLiteral("sorvel::export_impl::mgr::TExportMeetingSettingMgr")},
        {QStringLiteral("Sorvel.ITExportCustomizedUiMgr"),
         QStringLiteral("sorvel::export_impl::mgr::TExportCustomizedUiMgr")},
        {QStringLiteral("Sorvel.ITExportCustomizedTopToolbarController"),
         QStringLiteral("sorvel::export_impl::mgr::TExportCustomizedTopToolbarController")},
        {QStringLiteral("Sorvel.ITExportCustomizedRecordingController"),
         QStringLiteral("sorvel::export_impl::mgr::TExportCustomizedRecordingController")},
        {QStringLiteral("Sorvel.ITExportCustomizedLayoutController"),
         QStringLiteral("sorvel::export_impl::mgr::TExportCustomizedLayoutController")},
        {QStringLiteral("Sorvel.ITExportCustomizedDiskController"),
         QStringLiteral("sorvel::export_impl::mgr::TExportCustomizedDiskController")},
        {QStringLiteral("Sorvel.ITExportCustomizedWatermarkController"),
         QStringLiteral("sorvel::export_impl::mgr::TExportCustomizedWatermarkController")},
        {QStringLiteral("Sorvel.ITExportCustomizedBottomToolbarController"),
         QStringLiteral("sorvel::export_impl::mgr::TExportCustomizedBottomToolbarController")},
        {QStringLiteral("Sorvel.ITExportMeetingServiceMgr"),
         QStringLiteral("sorvel::export_impl::mgr::TExportMeetingServiceMgr")},
    };
    return catalogue;
}

TExportImplModule::TExportImplModule(QObject* parent) : QObject(parent) {
    m_container.setHashConfig(exportCatalogue());
    m_context = new TApplicationContext(this);
    TContextEngine::addContext(TContextEngine::kContextTypeExportImpl, m_context);
    const QHash<QString, QString>& catalogue = m_container.catalogue();
    for (auto entry = catalogue.constBegin(); entry != catalogue.constEnd(); ++entry) {
        QObject* mgr = m_container.getBean(entry.key(), nullptr);
        m_context->addInterface(entry.key(), mgr);
        addMgr(mgr);
    }
    m_context->markModuleAddInterfacesFinished();
}

TExportImplModule::~TExportImplModule() {
    for (const QPointer<QObject>& mgr : qAsConst(m_managers)) {
        if (!mgr.isNull()) {
            mgr->deleteLater();
        }
    }
    m_managers.clear();
    if (!m_context.isNull()) {
        // Another module's export context stays installed.
        if (TContextEngine::context(TContextEngine::kContextTypeExportImpl) == m_context.data()) {
            TContextEngine::removeContext(TContextEngine::kContextTypeExportImpl);
        }
        m_context->deleteLater();
    }
}

void TExportImplModule::roomEvent(const TInRoomEvent& event) {
    for (const QPointer<QObject>& mgr : qAsConst(m_managers)) {
        if (!mgr.isNull()) {
            QCoreApplication::postEvent(mgr.data(), new TInRoomEvent(event),
                                        Qt::NormalEventPriority);
        }
    }
}

void TExportImplModule::addMgr(QObject* mgr) {
    if (mgr == nullptr) {
        return;
    }
    for (const QPointer<QObject>& listed : qAsConst(m_managers)) {
        if (listed.data() == mgr) {
            return;
        }
    }
    m_managers.append(QPointer<QObject>(mgr));
}

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
