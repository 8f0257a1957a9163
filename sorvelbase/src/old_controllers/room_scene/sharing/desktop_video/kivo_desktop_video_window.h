// KivoDesktopVideoWindow: the small desktop window that shows the members'
// videos while the local user shares the screen. A title strip with a fold
// button, a column of up to four tiles with page buttons laid over it, and a
// mode button that switches between the own video and all videos page by
// page. It knows nothing of the room: its owner hands it the sources (and
// the own source first, on every refresh) and plays only the streams it
// reports shown. A state machine keeps the parts, texts and icons in step
// with: nobody has video, only self, all members, folded.
//
// Deletes itself when closed. Main thread only.
#pragma once

#include <functional>

#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QStringList>

#include "platform/widget_toolkit/kivo_window.h"

class KivoDesktopVideoWindowPrivate;
class KivoVideoSourceModel;

class KivoDesktopVideoWindow : public KivoWindow {
    Q_OBJECT

  public:
    using SourceList = QList<QSharedPointer<KivoVideoSourceModel>>;
    enum DisplayMode : int { kShowAll = 0, kOnlySelf = 1, kFolded = 2 };

    explicit KivoDesktopVideoWindow(QWidget* parent);
    ~KivoDesktopVideoWindow() override;

    void showAllPlayerView(const SourceList& list);
    // The count is not used: only the own source is shown.
    void showOnleSelfView(int count);
    int maxDisplayCount() const;
    // A change asks the owner for a refresh.
    void setMaxDisplayCount(int count);
    // The IDs attached by the last refresh, in attach order.
    QStringList sourceIdList() const;
    void registerIsHostFunc(std::function<bool(const QString&)> isHost);
    void registerIsAdminFunc(std::function<bool(const QString&)> isAdmin);

    // For the owner and tests.
    int displayMode() const;
    // First and last index (inclusive) of the current page.
    QPair<int, int> shownRange() const;
    KivoDesktopVideoWindowPrivate* d_func() const { return d; }

  signals:
    void videoPlayerPageTurnRequest(bool isPageUp);
    void refreshRequest();
    void adjustPullStreamStrategyRequest(const QStringList& idList);

  public slots:
    void refreshPlayerView(const SourceList& videoSourceContainer);
    void disposePageTurn(const SourceList& totalSeats, bool isPage);
    void setSelfVideoSourceModel(const QSharedPointer<KivoVideoSourceModel>& model);

  private:
    KivoDesktopVideoWindowPrivate* d = nullptr;
};
