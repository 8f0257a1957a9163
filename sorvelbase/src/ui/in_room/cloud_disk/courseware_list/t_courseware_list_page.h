// One cloud-disk area's open folder as a checkable table: the folder bar on
// top, the table or an empty-folder picture, and the upload, new-folder,
// move and delete buttons below. The page runs no disk operation: every
// request leaves as a signal or as the trigger of an action the owner
// attached. It decides the look, the empty state, the selected count, the
// context menu's entries, the failure tip beside a row and (upload half,
// t_courseware_list_page_upload.cpp) the file and folder dialogs and drops
// with their limits: 50 files an operation, maxFileSize MiB for one file,
// the accepted suffixes. initView runs once before anything that touches
// the children; until then those operations do nothing. Main thread only.
#pragma once

#include <functional>

#include <QModelIndex>
#include <QPointer>

#include "interfaces/services/cloud_disk/cloud_disk_types.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_widget.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"

class KivoToolButton;
class QAction;
class QDropEvent;
class QFrame;
class QLabel;
class QPushButton;
class QStackedLayout;
class QTableView;
class TCoursewareListItemTitleDelegate;
class TCoursewareListProxyModel;

namespace sorvel::inroom::ui {

class TCoursewareListFolderNavBar;
class TCoursewareListHeaderPage;
class TCoursewareListFormatTipper;

// The frameless pop-up beside a failed row that tells why it failed.
class TipLabel : public QWidget {
  public:
    explicit TipLabel(QWidget* parent);
    // Centred horizontally on `pos` (global), its top at pos.y.
    void showMessage(const QString& text, QPoint pos);
    QLabel* textLabel() const { return m_text; }

  private:
    QLabel* m_text = nullptr;
};

class TCoursewareListPage : public KivoWidget {
    Q_OBJECT
  public:
    // The areas the page tells apart (the values the window gives them).
    static constexpr int kAreaPersonal = 1;
    static constexpr int kAreaEnterprise = 2;
    static constexpr int kAreaGuest = 3;  // a personal disk without a login
    static constexpr int kAreaLinked = 4;
    static constexpr int kMaxFilesPerOperation = 50;
    // Folder walks stop this deep (a tree deeper is not walked further).
    static constexpr int kMaxFolderDepth = 64;
    static constexpr int kRefusalTipMs = 5000;

    using SelectionInfo = TCoursewareListModel::SelectionInfo;
    using SelectionInfoGetter = std::function<SelectionInfo()>;
    using IndexInfoGetter = std::function<SelectionInfo(const QModelIndex&)>;
    using PopupMenuIndexSetter = std::function<void(const QModelIndex&)>;

    TCoursewareListPage(CloudDiskZoomType zoomType, QWidget* parent);
    ~TCoursewareListPage() override;

    void initView();
    void attachTableModel(TCoursewareListProxyModel* proxy);
    void updateFileCount(int total, int checked);
    void setIsAdmin(bool isAdmin);
    bool isAdmin() const { return m_isAdmin; }
    void setMaxFileSize(int megabytes) { m_maxFileSize = megabytes; }
    int maxFileSize() const { return m_maxFileSize; }
    void setUploadFolderId(const QString& id) { m_uploadFolderId = id; }
    void setUploadButtonVisible(bool visible);
    // Not hidden by the owner: true while the window itself is hidden.
    bool uploadButtonVisible() const;
    void attachUploadAction(QAction* action);
    void attachNewDirAction(QAction* action);
    void attachMoveToDirAction(QAction* action);
    void attachDeleteAction(QAction* action);
    void setSelectionInfoGetter(SelectionInfoGetter getter);
    void setIndexInfoGetter(IndexInfoGetter getter);
    void setPopupMenuIndexSetter(PopupMenuIndexSetter setter);
    void showLoadingTip(const QString& text);
    void hideLoadingTip();
    // Centred in the cloud-disk window for two seconds; a refusal (or a
    // failure) for kRefusalTipMs, time to read why, shown at once in place
    // of a tip still on screen.
    void showTextHUD(const QString& text, bool refusal);
    void uploadFinished();
    void clearSelection();
    bool tableViewHasFocus() const;
    void sortTableByColumn(int column, Qt::SortOrder order);
    // The folder picked for a save-as; empty when cancelled.
    QString getFolderPath() const;
    // The top bar's line of a save-as that downloads: the file's local name
    // and the percentage received.
    void showSaveProgress(const QString& name, float percent);
    void hideSaveProgress();

    // The size tip, the limit filled in.
    QString fileLimitText() const;
    // The failure tip's text for a row's error code; empty for unknown codes.
    QString failureTipText(int code) const;
    // Whether a file of this name may be uploaded (its suffix, any case).
    static bool isAcceptedSuffix(const QString& path);

    // For the owner's layout and tests.
    QTableView* tableView() const { return m_tableView; }
    TCoursewareListFolderNavBar* navBar() const { return m_navBar; }
    TCoursewareListHeaderPage* header() const { return m_header; }
    TipLabel* tipLabel() const { return m_tipLabel; }
    KivoMenu* uploadMenu() const { return m_uploadMenu; }
    QModelIndex menuIndex() const { return m_menuIndex; }
    // The context menu of the last request, while it is open; null when
    // it had no entries.
    KivoMenu* lastContextMenu() const { return m_lastMenu; }

  public slots:
    void onRename(const QModelIndex& index);
    // The editor opened again on the row, holding `typed` (what the user
    // typed last, refused) all selected.
    void editTitleAgain(const QModelIndex& index, const QString& typed);
    void onUploadTriggered(bool bChecked, bool bDynamicPPT);
    void onUploadFolderTriggered(bool);
    void onCustomContextMenuRequested(const QPoint& pos);
    void onDeleteSelectedFilesActionTriggered();
    void onSingleItemClicked(const QModelIndex& index);
    void onFileSaveAsTriggered();
    void onMoveToFolderTriggered();
    void onFolderOpened(const QString& dirID, const QString& dirName);

  signals:
    void preRenameRequest();
    void downloadCacheRequest();
    void fileSaveAsRequest();
    void uploadRequest(QString filePath, QString parentId, bool bDynamicPPT);
    void itemOpenRequest(bool byClicked);
    void folderOpenByIDRequest(const QString& dirID, const QString& dirName);
    void selectionChanged(const QModelIndex& index);
    void toggleSelection(const QModelIndex& index);
    void allCheckStateChanged(bool checked);
    void uploadFolderRequest(const QString& path, QString parentId);
    void cancelCacheRequest(const QModelIndex& index);
    void reUploadRequest(const QModelIndex& index);
    void cancelUploadRequest(const QModelIndex& index);
    void getUploadFolderId(const QModelIndex& index);
    // A title editor left with Escape: nothing was committed.
    void titleEditCancelled();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Whether a drag may enter (firstOnly) or a drop proceed; count gets the
    // number of URLs (enter) or of files (drop).
    virtual bool IsValidDragFile(QDropEvent* event, bool firstOnly, int& count);
    virtual void acceptFolder(QString path, QString parentId);
    virtual void acceptFile(QString path, QString parentId);

    // Adds path's files (1 for a file, every regular file below a folder,
    // no symbolic links followed, kMaxFolderDepth deep) to count; whether
    // count is still within the limit.
    bool checkPathIllegal(const QString& path, bool isFile, int& count) const;

  private:
    void initTopBar();
    void initContentView();
    void initBottomBar();
    KivoToolButton* makeBottomButton(const char* icon, const char* name);
    void bindAction(KivoToolButton* button, QAction* action);
    void onUploadButtonClicked();
    void popupMenu(const QPoint& globalPos);
    void showFailureTip(const QPoint& pos, int code);
    bool isSingleFileTooLarge(const QString& path) const;

    const int m_zoomType;
    bool m_isAdmin = false;
    int m_maxFileSize = 20;
    QString m_uploadFolderId;
    QModelIndex m_menuIndex;
    SelectionInfoGetter m_selectionInfoGetter;
    IndexInfoGetter m_indexInfoGetter;
    PopupMenuIndexSetter m_popupMenuIndexSetter;
    QMetaObject::Connection m_selectionConnection;

    QFrame* m_topBar = nullptr;
    TCoursewareListFolderNavBar* m_navBar = nullptr;
    TCoursewareListFormatTipper* m_formatTipper = nullptr;
    QLabel* m_selectedCount = nullptr;
    QLabel* m_saveProgress = nullptr;
    QPushButton* m_supportTypes = nullptr;
    QFrame* m_container = nullptr;
    QStackedLayout* m_contentStack = nullptr;
    QTableView* m_tableView = nullptr;
    TCoursewareListHeaderPage* m_header = nullptr;
    TCoursewareListItemTitleDelegate* m_titleDelegate = nullptr;
    QFrame* m_emptyFrame = nullptr;
    TipLabel* m_tipLabel = nullptr;
    QFrame* m_bottomBar = nullptr;
    KivoMenu* m_uploadMenu = nullptr;
    KivoToolButton* m_uploadButton = nullptr;
    KivoToolButton* m_newDirButton = nullptr;
    KivoToolButton* m_moveToButton = nullptr;
    KivoToolButton* m_deleteButton = nullptr;
    QPointer<KivoMenu> m_lastMenu;
    // The release that ends a dropped double click.
    bool m_dropRelease = false;
};

}  // namespace sorvel::inroom::ui
