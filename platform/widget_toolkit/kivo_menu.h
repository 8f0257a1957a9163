// Popup menu of the in-room UI: a QMenu with the toolkit's look (the theme's
// "kivo_menu" sheet when the theme has one): rounded and translucent where a
// compositing manager runs, opaque where none does. A fixed width is the
// least it takes: an item whose caption needs more widens it, so that no
// caption is cut in any language. Main thread only.
#pragma once

#include <QMenu>

class KivoMenu : public QMenu {
    Q_OBJECT
  public:
    explicit KivoMenu(QWidget* parent = nullptr);
    KivoMenu(const QString& title, QWidget* parent);

    // addMenu(QMenu*) adds a submenu (ownership stays with the caller).
    using QMenu::addMenu;

  protected:
    void actionEvent(QActionEvent* event) override;

  private:
    void applyLook();
    void widenToItems();
};
