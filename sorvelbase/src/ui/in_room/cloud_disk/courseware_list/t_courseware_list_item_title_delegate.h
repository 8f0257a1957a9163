// Paints the title column of the cloud-disk list (icon, title shortened so
// the extension stays, and while a transfer runs or after it failed a status
// text, a progress bar, a cancel button or a reload mark at the right end),
// turns presses on a cell into open, cancel and re-upload requests, reports
// a pointer resting on an error reason, and gives the rename editor: it
// edits a file's name without its extension, shown apart beside it, and
// hands the whole name on. Main thread only.
#pragma once

#include <QPoint>
#include <QStyledItemDelegate>

class QTimer;

class TCoursewareListItemTitleDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    // The rightmost strip of a cell that cancels a transfer.
    static constexpr int kButtonZoneWidth = 32;

    explicit TCoursewareListItemTitleDelegate(QObject* parent = nullptr);
    ~TCoursewareListItemTitleDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // A title shortened to `width` so its extension stays visible.
    static QString elideTitle(const QFontMetrics& metrics, int width, const QString& title);

    // The animated tail of the conversion text ("" to "...").
    QString dotsText() const { return m_dots; }

  signals:
    void itemOpenRequest(const QModelIndex& index);
    void cancelCacheRequest(const QModelIndex& index);
    void reUploadRequest(const QModelIndex& index);
    void cancelUploadRequest(const QModelIndex& index);
    void popupTip(QPoint pos, int lastError);
    void hideTip();

  public slots:
    void TimerTimeout();

  private:
    struct Line;
    void drawStatusLine(QPainter* painter, const Line& line) const;
    void drawProgress(QPainter* painter, const Line& line, float progress) const;
    void drawCancelButton(QPainter* painter, const Line& line) const;

    QString m_dots;
    QTimer* m_dotsTimer;
    mutable int m_lastStatusWidth = 0;
};
