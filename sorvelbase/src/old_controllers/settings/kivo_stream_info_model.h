// The statistics page's stream table: seven text columns (name, channel,
// resolution, frame rate, bitrate, packet loss, delay) whose first row is
// always the title row; without data rows a row of dashes stands below it.
// The settings model owns the one instance; the controller replaces its rows
// on every statistics tick. Main thread only.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class KivoStreamInfoModelPrivate;

class KivoStreamInfoModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kColumnCount = 7;

    explicit KivoStreamInfoModel(QObject* parent);
    ~KivoStreamInfoModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The display text of a cell, centred; nothing outside the table.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // In pixels; 0 for a column the table does not have.
    int columnWidth(int column) const;

    void addTitleRow();
    void addVirtualRow();
    // The title row and the dash row.
    void clear();
    // The title row, then `rows` (seven texts each), or the dash row when
    // `rows` is empty; one model reset.
    void updateData(const QVector<QStringList>& rows);

  private:
    KivoStreamInfoModelPrivate* d;
};
