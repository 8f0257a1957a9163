// The table behind the cloud-disk list: one row per entry of the open folder
// (never a null document), seven columns, a check flag per row, the values
// the title delegate paints, a summary of checked rows for the menus, and the
// proposed name of a new folder.
//
// Rows change only through addDocument(s) and clear, each a model reset. A
// change of check flags or of the documents in place (progress, status)
// emits dataChanged instead, so that an open rename editor keeps its text.
// Out-of-range indexes give invalid values, null documents or a default
// summary. Main thread only.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QVector>

#include "common/models/document_model.h"

class TCoursewareListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum ColumnIndex {
        kSpacerColumn = 0,
        kCheckColumn = 1,
        kTitleColumn = 2,
        kSizeColumn = 3,
        kModifyTimeColumn = 4,
        kIdColumn = 5,
        kRawSizeColumn = 6,
        kColumnCount = 7,
    };
    enum Role {
        kFileTypeRole = Qt::UserRole + 1,
        kFileSizeRole,
        kUploadTimeRole,
    };

    // What the title delegate paints for a row.
    struct TitleInfo {
        QPixmap icon;
        int docsStatus = 0;
        bool cached = false;
        bool uploaded = false;
        bool isFolder = false;
        float cacheProgress = 0;
        float uploadProgress = 0;
        QString title;
        int lastError = 0;
    };

    struct SelectionInfo {
        int count = 0;
        bool noFolder = false;
        bool allFolders = false;
        bool multiple = false;
        bool anyNotUploaded = false;
        bool anyNotCached = false;
        bool anyCaching = false;
        bool allCached = false;
        bool noneCached = false;
        QVector<QPair<QString, QString>> items;  // (id, title), row order
    };

    explicit TCoursewareListModel(QObject* parent = nullptr);
    ~TCoursewareListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Always true. The edit role only asks for a rename (renameRequest).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void addDocument(const DocumentModel& document);
    void addDocuments(const QVector<DocumentModel>& documents);
    void clear();
    // The documents changed in place: views read every row again.
    void refreshAfterDocumentsUpdateInternal();

    void enableCheck(bool enable) { m_checkEnabled = enable; }
    void setFont(const QFont& font) { m_font = font; }
    void setTitleMaxLen(int length) { m_titleMaxLength = length; }
    void setSelectedId(const QString& id);

    void toggleSelection(const QModelIndex& index);
    void changeAllCheckState(bool checked);

    bool isIndexValid(const QModelIndex& index) const;
    DocumentModel query(const QModelIndex& index) const;
    DocumentModel query(const QString& id) const;
    QStringList checkedIds() const;
    QVector<DocumentModel> checkedModels() const;
    SelectionInfo selectionInfo() const;
    SelectionInfo indexSelectionInfo(const QModelIndex& index) const;
    QModelIndex getIndexByTitle(const QString& title, const ColumnIndex& column) const;
    QModelIndex getIndexByID(const QString& id, const ColumnIndex& column) const;

    // The first free name of the form prefix, prefix(1), prefix(2)… in the
    // brackets of the text table, among the titles of every row.
    QString nameForCreateDir() const;

  signals:
    void renameRequest(const QModelIndex& index, const QString& newName);
    void checkStateChanged();

  private:
    struct Row {
        bool checked = false;
        DocumentModel document;
    };
    TitleInfo titleInfo(const KivoDocumentModelQt& document) const;
    void rowsChanged(int first, int last);

    bool m_checkEnabled = true;
    int m_titleMaxLength = 250;
    QFont m_font;
    QString m_selectedId = QStringLiteral("-1");
    QVector<Row> m_rows;
    QMap<int, QPixmap> m_icons;
    QColor m_textColour;
};

Q_DECLARE_METATYPE(TCoursewareListModel::TitleInfo)
