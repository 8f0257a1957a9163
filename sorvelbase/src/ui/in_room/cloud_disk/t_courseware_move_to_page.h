// TCoursewareMoveToPage: the page over the cloud-disk window's mask where
// the user picks the folder that checked files and folders move into. It
// shows the disk's folder tree with the disk's top level as its first row,
// greys out the moved folders and everything below them, and on
// confirmation emits the chosen folder's ID ("" for the top level). Both
// buttons hide the page's parent (the mask) as well. Open, it keeps the
// keyboard as a dialog does: Return (or Enter) confirms, Escape cancels.
//
// Created hidden by the list manager, lives as long as its parent; main
// thread only.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "platform/widget_toolkit/kivo_widget.h"

class KivoToolButton;
class QFrame;
class QTreeView;
class TCoursewareJsonTreeModel;

namespace sorvel {
namespace inroom {
namespace ui {

// The marker passed down below a disabled folder.
extern const char kSubFolderOfTargetMarker[];

// `folder` with the folder whose ID is `id` and every folder below it
// disabled ("enable": false), and every entry that is no folder dropped at
// every level.
QJsonObject markDisable(const QJsonObject& folder, const QString& id);

class TCoursewareMoveToPage : public KivoWidget {
    Q_OBJECT
  public:
    explicit TCoursewareMoveToPage(QWidget* parent);
    ~TCoursewareMoveToPage() override;

    void setContentSize(int width, int height);
    // The title of the top row from the next loadJson on.
    void setCloudDiskName(const QString& name);
    QString cloudDiskName() const { return m_cloudDiskName; }
    // Rebuilds the tree from the disk's top-level folder nodes; `ids` are
    // the moved items (files and folders; empty ones are skipped). The top
    // row is selected and expanded.
    void loadJson(const QJsonArray& folders, const QStringList& ids);
    // Centres the page and its content over its parent and shows it;
    // nothing without a parent.
    void popup();

    QTreeView* treeView() const { return m_tree; }
    TCoursewareJsonTreeModel* treeModel() const { return m_model; }
    QFrame* contentFrame() const { return m_content; }

  signals:
    void confirmMove(const QString& folderId);

  private:
    void initTreeView();
    void initToolButtons();
    void onConfirmClicked();
    void hideParent();

    QFrame* m_content = nullptr;
    KivoToolButton* m_cancel = nullptr;
    KivoToolButton* m_confirm = nullptr;
    QTreeView* m_tree = nullptr;
    TCoursewareJsonTreeModel* m_model = nullptr;
    QFrame* m_buttons = nullptr;
    QString m_cloudDiskName;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
