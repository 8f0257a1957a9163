// TCoursewareDiskTabBar: the row of text tabs of the cloud-disk window, each
// a checkable action of one exclusive group shown by a tab button and
// known by an integer ID. The tabs sit centred in the bar; the first tab
// added is checked at once, and while any tab exists exactly one is.
// `tabChecked` carries the ID of every tab triggered, by the user or by
// the bar. Buttons and actions of removed tabs are deleted later. Main
// thread only.
#pragma once

#include <QFrame>
#include <QScopedPointer>
#include <QString>

namespace sorvel {
namespace inroom {
namespace ui {

class TCoursewareDiskTabBarPrivate;

class TCoursewareDiskTabBar : public QFrame {
    Q_OBJECT
    Q_DECLARE_PRIVATE(TCoursewareDiskTabBar)

  public:
    explicit TCoursewareDiskTabBar(QWidget* parent);
    ~TCoursewareDiskTabBar() override;

    // False when a tab of this ID has another text (the tab stays as it
    // was); true for the same text, or for a new tab, sized by its text.
    bool addTab(const QString& text, int id);
    // The first remaining tab is checked afterwards, whichever was removed.
    bool removeTab(int id);
    // A common width for the buttons there are; 0 lets them be any width.
    void setTabWidth(int width);
    // The space on each side of a tab's text; every button is sized by its
    // text again.
    void setTextHMargin(int margin);
    // -1 when there is no tab.
    int checkedTab() const;
    // Triggers the tab (tabChecked again for the checked one); an unknown
    // ID does nothing.
    void setTabChecked(int id);

  signals:
    void tabChecked(int userData);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QScopedPointer<TCoursewareDiskTabBarPrivate> d_ptr;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
