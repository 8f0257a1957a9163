/*
 * Creates the global managers from a table of interface IDs and class names, publishes them in the
 * global context and passes room events on to them. The constructor does all the setup: each
 * manager goes both into the context, where other code looks it up, and into the event targets,
 * which post the events. The class names must be registered before a module is constructed, which
 * the startup function sees to.
 */
#include "managers/global/t_global_module.h"

#include <QCoreApplication>

#include "common/context/context_engine.h"
#include "common/widgets/message_dialog.h"  // the dialog manager's header needs it whole
#include "managers/global/logic/settings/t_settings_mgr.h"
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"
#include "managers/global/ui/main_window/t_main_window_ui_mgr.h"
#include "managers/global/ui/tooltip/t_tooltip_ui_mgr.h"

namespace sorvel {
namespace global {
namespace mgr {

namespace {

// The catalogue creates its classes by name.
void registerGlobalTypes() {
    // The cloud disk manager is in the catalogue but not here, as it registers itself in its own
    // source file.
    qRegisterMetaType<TSettingsMgr*>();
    qRegisterMetaType<TDialogUIMgr*>();
    qRegisterMetaType<TTooltipUIMgr*>();
    // Room main windows.
    qRegisterMetaType<TMainWindowUIMgr*>();
}

const QHash<QString, QString>& logicManagers() {
    static const QHash<QString, QString> table = {
        {QStringLiteral("Sorvel.ITSettingsMgr"),
         QStringLiteral("sorvel::global::mgr::TSettingsMgr")},
        {QStringLiteral("Sorvel.ITCloudDiskCppMgr"),
         QStringLiteral("sorvel::global::mgr::TCloudDiskCppMgr")},
    };
    return table;
}

const QHash<QString, QString>& uiManagers() {
    static const QHash<QString, QString> table = {
        {QStringLiteral("Sorvel.ITMainWindowUIMgr"),
         QStringLiteral("sorvel::global::mgr::TMainWindowUIMgr")},
        {QStringLiteral("Sorvel.ITTooltipUIMgr"),
         QStringLiteral("sorvel::global::mgr::TTooltipUIMgr")},
        {QStringLiteral("Sorvel.ITDialogUIMgr"),
         QStringLiteral("sorvel::global::mgr::TDialogUIMgr")},
    };
    return table;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerGlobalTypes)

QHash<QString, QString> TGlobalModule::catalogue() {
    // A copy, so adding the UI managers leaves the static table as it is.
    QHash<QString, QString> united = logicManagers();
    united.insert(uiManagers());
    return united;
}

TGlobalModule::TGlobalModule(QObject* parent) : QObject(parent) {
    m_catalogue.setHashConfig(catalogue());
    m_context = new TApplicationContext(this);
    // Added before the managers are created, so the context is already in place while their
    // constructors run; it is marked finished only after the last one.
    TContextEngine::addContext(TContextEngine::kContextTypeGlobal, m_context);
    const QHash<QString, QString>& classes = m_catalogue.catalogue();
    // QHash has no fixed order, so a manager's constructor must not count on another manager being
    // registered already.
    for (auto entry = classes.constBegin(); entry != classes.constEnd(); ++entry) {
        QObject* mgr = m_catalogue.getBean(entry.key(), nullptr);
        m_context->addInterface(entry.key(), mgr);
        addMgr(mgr);
    }
    m_context->markModuleAddInterfacesFinished();
}

TGlobalModule::~TGlobalModule() {
    // Deletion is deferred to the event loop, so the managers outlast the withdrawal of the
    // context just below.
    m_managers.deleteAllLater();
    TContextEngine::removeContext(TContextEngine::kContextTypeGlobal, m_context.data());
    if (!m_context.isNull())
        m_context->deleteLater();
}

void TGlobalModule::roomEvent(const TInRoomEvent& event) {
    postModulesEvent(event);
}

void TGlobalModule::postModulesEvent(const TInRoomEvent& event) {
    m_managers.post(event);
}

void TGlobalModule::addMgr(QObject* mgr) {
    m_managers.add(mgr);
}

}  // namespace mgr
}  // namespace global
}  // namespace sorvel
