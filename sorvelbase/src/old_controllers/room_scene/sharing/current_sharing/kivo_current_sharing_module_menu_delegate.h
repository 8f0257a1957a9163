// Paints a row of the bottom tool bar's open-shares menu: the shortened
// title on the menu's background, blue on the current share, white on blue
// under the mouse (its list's hover row), the whole title as the tool tip of
// a shortened one.
//
// A child of its list; main thread only.
#pragma once

#include <QFont>
#include <QItemDelegate>
#include <QPointer>

class KivoCurrentSharingModuleListModel;

class KivoCurrentSharingModuleMenuDelegate : public QItemDelegate {
    Q_OBJECT
  public:
    static constexpr int kTitleLeft = 18;
    static constexpr int kTitleWidth = 184;

    explicit KivoCurrentSharingModuleMenuDelegate(QObject* parent = nullptr);

    void setViewModel(KivoCurrentSharingModuleListModel* model) { m_model = model; }

    void paint(QPainter* painter,
               const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event,
                   QAbstractItemView* view,
                   const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  private:
    QFont m_font;
    QPointer<KivoCurrentSharingModuleListModel> m_model;
};
