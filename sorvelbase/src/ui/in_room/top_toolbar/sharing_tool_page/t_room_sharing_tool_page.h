// The strip that floats in the middle of the top toolbar while shared
// content is shown. This first cut only keeps what the top toolbar hands it
// (the pagination model and the multi-screen flag); the share titles and the
// courseware page toolbar are not built yet. Main thread.
#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/in_room/top_toolbar/pagination/t_courseware_pagination_model.h"

namespace sorvel::inroom::ui {

class TRoomSharingToolPage : public QWidget {
    Q_OBJECT

  public:
    explicit TRoomSharingToolPage(QWidget* parent = nullptr);

    void init();
    void setToolbarSharingModel(TCoursewarePaginationModel* model);
    TCoursewarePaginationModel* toolbarSharingModel() const { return m_model; }
    void setIsMultiScreen(bool multiScreen) { m_multiScreen = multiScreen; }
    bool isMultiScreen() const { return m_multiScreen; }

  private:
    QPointer<TCoursewarePaginationModel> m_model;
    bool m_multiScreen = false;
};

}  // namespace sorvel::inroom::ui
