#include "ui/in_room/top_toolbar/sharing_tool_page/t_room_sharing_tool_page.h"

namespace sorvel::inroom::ui {

TRoomSharingToolPage::TRoomSharingToolPage(QWidget* parent) : QWidget(parent) {
    setFixedHeight(32);
}

void TRoomSharingToolPage::init() {}

void TRoomSharingToolPage::setToolbarSharingModel(TCoursewarePaginationModel* model) {
    m_model = model;
}

}  // namespace sorvel::inroom::ui
