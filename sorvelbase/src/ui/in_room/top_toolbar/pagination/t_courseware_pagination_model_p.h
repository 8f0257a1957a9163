// The private part of TCoursewarePaginationModel, as the page toolbar reads
// it: the five actions its buttons attach to and the signals that tell it to
// re-read. The number actions are written only with their signals blocked,
// so their `changed` stands for an entry the user made. Main thread.
#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

#include "common/models/member_model.h"
#include "common/models/share_model.h"

class TCoursewarePaginationModel;

class TCoursewarePaginationModelPrivate : public QObject {
    Q_OBJECT

  public:
    explicit TCoursewarePaginationModelPrivate(TCoursewarePaginationModel* model);

    QAction* prevPageAction() const { return m_prevPageAction.data(); }
    QAction* nextPageAction() const { return m_nextPageAction.data(); }
    QAction* currentPageAction() const { return m_currentPageAction.data(); }
    QAction* pageCountAction() const { return m_pageCountAction.data(); }
    QAction* canvasToolAction() const { return m_canvasToolAction.data(); }
    int features() const { return m_features; }
    QSharedPointer<TShareModel> coursewareShareModel() const { return m_currentShare; }

  signals:
    void excelSheetSwitchFromRemote(QSharedPointer<TShareModel> shareModel, int excelIndex);
    void endCurrentPageEditUI();
    void adjustPageToolbarWidth(int pageCount, int currentPage, bool isOperateEnabed);
    void refreshUI();

  public slots:
    void onCurrentPageChanged(int currentPage);
    void onCoursewareEditCurrentPageRequested();
    void onPrevPageActionTriggered(bool checked);
    void onNextPageActionTriggered(bool checked);
    void onCurrentShareModelChanged(TShareModelSharedPointer shareModel,
                                    int currentPage,
                                    int pageCount);
    void onCurrentMemberShareEnabledChanged(TMemberModelSharedPointer user, bool shareEnabled);
    void onCurrentShareModelUpdated(TShareModelSharedPointer sharingModel);

  private:
    friend class TCoursewarePaginationModel;

    void updateFeatures();
    int computeFeatures() const;
    bool canOperate() const;
    void emitAdjustWidth();
    void flipBy(QAction* action);
    static void setNumberSilently(QAction* action, int value);

    int m_features = 0;
    QSharedPointer<TShareModel> m_currentShare;
    QSharedPointer<QAction> m_prevPageAction;
    QSharedPointer<QAction> m_nextPageAction;
    QSharedPointer<QAction> m_currentPageAction;
    QSharedPointer<QAction> m_pageCountAction;
    QSharedPointer<QAction> m_canvasToolAction;
    TCoursewarePaginationModel* q_ptr;
};
