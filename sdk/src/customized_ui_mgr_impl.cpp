#include "customized_ui_mgr_impl.h"

#include "customized_bottom_toolbar_controller_impl.h"
#include "customized_layout_controller_impl.h"
#include "customized_small_controllers_impl.h"

namespace kivo_halla {

namespace {

template <typename T>
T* createOnce(T** slot) {
    if (*slot == nullptr)
        *slot = new T;
    return *slot;
}

}  // namespace

CustomizedUiMgrImpl::~CustomizedUiMgrImpl() {
    delete m_layout;
    delete m_bottomToolbar;
    delete m_topToolbar;
    delete m_recording;
    delete m_disk;
    delete m_watermark;
}

ISVCustomizedLayoutController* CustomizedUiMgrImpl::layoutController() {
    return createOnce(&m_layout);
}

ISVCustomizedBottomToolbarController* CustomizedUiMgrImpl::bottomToolbarController() {
    return createOnce(&m_bottomToolbar);
}

ISVCustomizedRecordingController* CustomizedUiMgrImpl::recordingController() {
    return createOnce(&m_recording);
}

ISVCustomizedTopToolbarController* CustomizedUiMgrImpl::topToolBarController() {
    return createOnce(&m_topToolbar);
}

ISVCustomizedDiskController* CustomizedUiMgrImpl::diskController() {
    return createOnce(&m_disk);
}

ISVCustomizedWatermarkController* CustomizedUiMgrImpl::watermarkController() {
    return createOnce(&m_watermark);
}

}  // namespace kivo_halla
