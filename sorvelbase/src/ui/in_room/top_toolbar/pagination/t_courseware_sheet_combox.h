// The sheet drop-down of a shared spreadsheet: a button with the current
// sheet's name that opens a pop-up list of the sheet names (at most 32);
// choosing one announces it once. The list's model colours the hovered and
// current rows; its delegate draws shortened names. Main thread.
#pragma once

#include <QHash>
#include <QPointer>
#include <QStringListModel>
#include <QStyledItemDelegate>

#include <QFrame>

class KivoToolButton;
class QListView;

namespace sorvel::inroom::ui {

class TCoursewareSheetModel : public QStringListModel {
    Q_OBJECT

  public:
    static constexpr int kRowHeight = 36;

    explicit TCoursewareSheetModel(QObject* parent = nullptr);

    void registerView(QListView* view);
    int hoveredRow() const { return m_hoveredRow; }
    QVariant data(const QModelIndex& index, int role) const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setHoveredRow(int row);

    int m_hoveredRow = -1;
    QPointer<QListView> m_view;
};

class TCoursewareSheetItemDetegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    explicit TCoursewareSheetItemDetegate(QObject* parent = nullptr);

    void paint(QPainter* painter,
               const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The names change with the list.
    void clearCache() { m_shortTitles.clear(); }

  private:
    QFont m_font;
    mutable QHash<QString, QString> m_shortTitles;
};

class TCoursewareSheetCombox : public QFrame {
    Q_OBJECT

  public:
    static constexpr int kMaxSheets = 32;
    static constexpr int kTextWidth = 88;

    explicit TCoursewareSheetCombox(QWidget* parent = nullptr);
    ~TCoursewareSheetCombox() override;

    void setSheetList(const QStringList& sheets);
    void append(const QString& sheet);
    QString currentSheet() const;
    void setCurrentSheet(int row);
    void setReadOnly(bool readOnly);
    void closeListView();
    void updateSheetBtnText();

    QWidget* listContainer() const { return m_container; }
    QListView* listView() const { return m_listView; }
    TCoursewareSheetModel* sheetModel() const { return m_model; }
    KivoToolButton* sheetButton() const { return m_button; }

  signals:
    void currentSheetChanged(QString sheet);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private slots:
    void popupSheetList();
    void adjustListView();

  private:
    void selectFirstSheet();
    void onSheetClicked(const QModelIndex& index);

    QPointer<QWidget> m_container;
    QListView* m_listView;
    TCoursewareSheetModel* m_model;
    KivoToolButton* m_button;
    QString m_currentSheet;
    TCoursewareSheetItemDetegate* m_delegate;
};

}  // namespace sorvel::inroom::ui
