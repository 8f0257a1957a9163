// The strip that floats in the middle of the top toolbar while shared
// content is shown: what is shared (the plain title of a screen or
// auxiliary-camera share; else the list of open shares, which belongs to
// its controller and may be shown elsewhere in turn), an "is sharing:"
// label for members who may not share, a separator and the courseware page
// toolbar in the view mode of the share. Main thread.
#pragma once

#include <QPointer>
#include <QWidget>

#include "common/models/member_model.h"
#include "common/models/share_model.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_pagination_model.h"
#include "ui/in_room/top_toolbar/sharing_tool_page/t_scree_share_title.h"

class IKivoCurrentSharingModuleController;
class QFrame;
class QLabel;
class QStackedLayout;

namespace sorvel::inroom::ui {

class TCoursewarePageToolBar;
class TZoomValuesModel;

class TRoomSharingToolPage : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kTitleRowWidth = 210;

    explicit TRoomSharingToolPage(QWidget* parent = nullptr);

    void init();
    void setToolbarSharingModel(TCoursewarePaginationModel* model);
    TCoursewarePaginationModel* toolbarSharingModel() const { return m_model; }
    void setIsMultiScreen(bool multiScreen);
    void setVisible(bool visible) override;

    TCoursewarePageToolBar* pageToolBar() const { return m_pageToolBar; }
    TScreeShareTitle* screenShareTitle() const { return m_title; }
    QLabel* sharingLabel() const { return m_sharingLabel; }
    QWidget* titleContainer() const { return m_container; }
    // 0 the share's title, 1 the list of open shares.
    int titleStackIndex() const;

  public slots:
    void onTitleStackChangeRequest(bool isScreenSharing);
    void onSelfPermissionsChanged(TMemberModelSharedPointer user, bool shareEnabled);

  protected slots:
    void onCurrentSharingModuleCustomSizeChanged(bool isMedia, int width);
    void onPageToolBarSizeChanged();
    void onRoomSharingChanged(bool isSharing);
    void onCurrentShareModelUpdated(TShareModelSharedPointer sharingModel);

  private:
    void setupSharingListView();
    void setupFileSharingTool();
    void adjustSharingTitleSize(bool show);
    void showNothingShared();
    void layoutTitle();
    // The is-sharing label and the title as wide as their texts in their
    // current fonts, and the row around them.
    void fitTitleRow();
    // The label's text and, after a narrow colon, a blank before the name.
    int sharingLabelWidth() const;
    int labelWidthIfShown() const;
    // Null once the registry let the controller go.
    IKivoCurrentSharingModuleController* controller() const;
    void connectListSize(bool connected);

    QPointer<TCoursewarePaginationModel> m_model;
    IKivoCurrentSharingModuleController* m_controller = nullptr;
    QPointer<QObject> m_controllerObject;
    bool m_shareEnabled = false;
    // The list of open shares' last width, -1 before it told one.
    int m_listWidth = -1;
    QWidget* m_container = nullptr;
    QLabel* m_sharingLabel = nullptr;
    QWidget* m_titleStack = nullptr;
    QStackedLayout* m_titleLayout = nullptr;
    QPointer<TScreeShareTitle> m_title;
    QFrame* m_separator = nullptr;
    TCoursewarePageToolBar* m_pageToolBar = nullptr;
    TZoomValuesModel* m_zoomValues = nullptr;
};

}  // namespace sorvel::inroom::ui
