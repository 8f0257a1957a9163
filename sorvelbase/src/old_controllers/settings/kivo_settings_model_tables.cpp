// The settings model's two table models: per-stream statistics and the
// account's signed-in devices.
#include "old_controllers/settings/kivo_security_info_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"
#include "old_controllers/settings/kivo_stream_info_model.h"

KivoStreamInfoModel* KivoSettingsModelPrivate::streamInfoModel() {
    if (m_streamInfoModel == nullptr) {
        m_streamInfoModel = new KivoStreamInfoModel(q_ptr);
        m_streamInfoModel->clear();
    }
    return m_streamInfoModel;
}

KivoSecurityInfoModel* KivoSettingsModelPrivate::securityInfoModel() {
    if (m_securityInfoModel == nullptr)
        m_securityInfoModel = new KivoSecurityInfoModel(q_ptr);
    return m_securityInfoModel;
}
