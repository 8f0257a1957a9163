// One clickable layout mode of the layout chooser (icon and title), and a
// row of them. An item is 68 x 68, wider for a title that needs more. A
// click on an unchecked item checks it and reports its mode; a checked item
// ignores clicks. Main thread.
#pragma once

#include <QList>
#include <QWidget>

#include "platform/sdk_engine/meeting_room/kivo_room_status_types.h"

class QLabel;

namespace sorvel::inroom::ui {

class TRoomLayoutModeItem : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kItemSide = 68;

    TRoomLayoutModeItem(const QString& title,
                        const KivoGateway::Room::LayoutMode& mode,
                        QWidget* parent = nullptr);

    // Widens the item to its title in the font it now has; returns the width.
    int fitTitle();
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    KivoGateway::Room::LayoutMode layoutMode() const { return m_mode; }
    // "item_state": 0 disabled; checked 1 (2 hovered); unchecked 3 (4 hovered).
    void updateStyleProperty();

  signals:
    void checkedChanged(KivoGateway::Room::LayoutMode mode);

  private:
    bool m_checked = false;
    bool m_hovered = false;
    KivoGateway::Room::LayoutMode m_mode;
    QWidget* m_iconBackground;
    QLabel* m_icon;
    QLabel* m_title;
};

class TRoomModePage : public QWidget {
    Q_OBJECT

  public:
    explicit TRoomModePage(QWidget* parent = nullptr);

    void addItem(const QString& title, const KivoGateway::Room::LayoutMode& mode);
    // Checks the item of `mode` only; emits nothing.
    void setLayoutMode(const KivoGateway::Room::LayoutMode& mode);
    const QList<TRoomLayoutModeItem*>& items() const { return m_items; }
    // Fits every item to its title; returns the width the row needs.
    int fitItems();

  signals:
    void layoutModeChanged(KivoGateway::Room::LayoutMode mode);

  private slots:
    void onCheckedChanged(const KivoGateway::Room::LayoutMode& mode);

  private:
    QList<TRoomLayoutModeItem*> m_items;
};

}  // namespace sorvel::inroom::ui
