// The security page's device table and the delegate that paints its rows:
// the device's icon (mobile or desktop), its name, the sign-in time and the
// platform, and for this machine a "this device" tag. Rows show no control
// and take no selection. Main thread only.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

class KivoSecurityInfoModel;

class KivoDeviceInfoDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    // The painted block's height; rows are taller (the page sets 50).
    static constexpr int kBlockHeight = 40;
    static constexpr int kNameWidth = 220;

    explicit KivoDeviceInfoDelegate(QObject* parent);

    // Rows are painted from this model's records; none without it.
    void setModel(KivoSecurityInfoModel* model);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QFont nameFont() const { return m_nameFont; }
    QRect tagRect(const QRect& cell) const;

  private:
    QPixmap m_mobile;
    QPixmap m_desktop;
    QFont m_nameFont;
    QFont m_tagFont;
    QPointer<KivoSecurityInfoModel> m_model;
};

class KivoSecurityDeviceTable : public QTableView {
    Q_OBJECT
  public:
    explicit KivoSecurityDeviceTable(QWidget* parent);
};
