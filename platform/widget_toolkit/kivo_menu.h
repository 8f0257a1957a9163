// Popup menu of the in-room UI: a QMenu with the toolkit's look (the theme's
// "kivo_menu" sheet when the theme has one): rounded and translucent where a
// compositing manager runs, opaque where none does. A fixed width is the
// least it takes: an item whose caption needs more widens it, so that no
// caption is cut in any language.
//
// A menu made with a parent belongs to the parent's window: it goes with the
// parent (a Qt child) and closes when that window hides or closes, so none of
// its entries is chosen once the window is gone. It is still a pop-up window
// of its own. A press outside it on an item of another open menu (the one
// it opened from) closes it and reaches that item. Main thread only.
#pragma once

#include <QMenu>
#include <QPointer>

class KivoMenu : public QMenu {
    Q_OBJECT
  public:
    explicit KivoMenu(QWidget* parent = nullptr);
    KivoMenu(const QString& title, QWidget* parent);

    // addMenu(QMenu*) adds a submenu (ownership stays with the caller).
    using QMenu::addMenu;

  protected:
    void actionEvent(QActionEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    bool passPressToMenuBelow(QMouseEvent* event);
    void applyLook();
    void widenToItems();
    void followOwnerWindow();

    QPointer<QWidget> m_ownerWindow;
};
