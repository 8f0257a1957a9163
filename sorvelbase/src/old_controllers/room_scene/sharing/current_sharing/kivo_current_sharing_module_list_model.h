// The table behind the list of shares now open in the room: one row and one
// column per share, newest first (null entries last), with the row of the
// room's current share, the row of the local user's own media file, and the
// list's read-only, closeable and hover state. The list widgets send their
// actions out through its signals; refreshRequest() is the one notice its
// views follow (after every sort, refresh and clear).
//
// Made and filled by the current-sharing controller; main thread only.
#pragma once

#include <functional>
#include <memory>

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QSharedPointer>
#include <QVector>

class TShareModel;

class KivoCurrentSharingModuleListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using SortCompareFunc =
        std::function<bool(const QSharedPointer<TShareModel>&, const QSharedPointer<TShareModel>&)>;

    explicit KivoCurrentSharingModuleListModel(QObject* parent = nullptr);
    // Empties the rows first: refreshRequest() goes out once more.
    ~KivoCurrentSharingModuleListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Tool tip (the full title), alignment and text colour only: the
    // delegates paint the titles themselves.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Null outside the rows.
    QSharedPointer<TShareModel> at(int row) const;
    bool isEmpty() const;
    QVector<QSharedPointer<TShareModel>> sortedList() const;
    // The last row holding the room's current share; -1 without rows, without
    // a current share, or when no row holds it.
    int currentSharingModuleRow() const;
    // The first media-file row the local member created; -1 when none (also
    // while no local member is known).
    int rowOfSelfMediaFile() const;
    // -1 when none, and while the core service has no room service.
    int rowOfSharingModule(const QString& id) const;

    // False for null and for an ID already listed.
    bool appendSharingModule(const QSharedPointer<TShareModel>& share);
    bool removeSharingModule(int row);
    bool removeSharingModule(const QString& id);
    void updateModules(const QVector<QSharedPointer<TShareModel>>& shares);
    // Drops every media-file (and null) row, then adds `shares` as given.
    void replaceMediaFileSharingModules(const QVector<QSharedPointer<TShareModel>>& shares);
    void refresh();
    void clear();
    // An empty function is ignored; the rows are sorted again at their next
    // change, not now.
    void setSortCompareFunc(const SortCompareFunc& compare);

    bool isCloseable() const;
    void setCloseable(bool closeable);
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    void enableHoverClose(bool enable);
    bool isHoverCloseEnabled() const;
    int hoverRow() const;
    QFont font() const;
    void setFont(const QFont& font);

    // The one title-shortening rule of the sharing lists.
    static QString toShortTitle(const QFontMetrics& metrics, int maxWidth, const QString& title);
    // What a row names its share by: a blank whiteboard has no title of its own.
    static QString shownTitle(const QSharedPointer<TShareModel>& share);

  signals:
    void refreshRequest();
    void activateTriggered(int row);
    void closeTriggered(int row);
    void mediaFilePauseTriggered(int row);

  public slots:
    void setHoverRow(int row);
    void onClosePixmapPressed(bool isPressed);

  private:
    void sort();

    struct Private;
    std::unique_ptr<Private> d;
};
