// The path bar over the cloud-disk list: the disk's title at the top level;
// inside a folder a back button, the top level as a button and one button
// per folder on the way down, shortened to fit. Buttons only ask for a
// folder (goToFolder); the page opens it and then moves the bar with goTo,
// so a folder that fails to open leaves the bar as it was. Main thread only.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "platform/widget_toolkit/kivo_widget.h"

class KivoToolButton;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedLayout;

namespace sorvel::inroom::ui {

class TCoursewareListFolderNavBar : public KivoWidget {
    Q_OBJECT
  public:
    // The width the title and the path buttons share.
    static constexpr int kPathWidth = 276;

    explicit TCoursewareListFolderNavBar(QWidget* parent = nullptr);
    ~TCoursewareListFolderNavBar() override;

    void setTopLevelTitle(const QString& title);
    // The folder is open now: going up when the path holds it, else down.
    // An empty id or a disk's root id is the top level.
    void goTo(const QString& id, const QString& name);
    void goToTopLevel();
    int indexOf(const QString& id) const;
    void openLastFolder();
    void openTopLevelFolder();
    int btnWidth(const QString& text) const;

    // For the page and tests: the path and the buttons shown for it.
    QList<QPair<QString, QString>> path() const { return m_path; }
    QList<KivoToolButton*> pathButtons() const { return m_pathButtons; }
    bool isTopLevelShown() const;

  signals:
    void goToFolder(const QString& dirID, const QString& dirName);

  private:
    void clearButtons();

    QList<QPair<QString, QString>> m_path;
    QList<KivoToolButton*> m_pathButtons;
    QStackedLayout* m_stack = nullptr;
    QFrame* m_folderPage = nullptr;
    QHBoxLayout* m_folderLayout = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_topLevelButton = nullptr;
};

}  // namespace sorvel::inroom::ui
