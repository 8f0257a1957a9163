// A tree of cloud-disk documents: a node holds its document (may be null), owns
// its children through shared pointers and knows its parent weakly. Nodes must
// be held in QSharedPointer (DocumentNode): the tree hands itself out through
// shared-from-this. Searches compare document IDs; a child without a document
// never matches. Operations on a node without a document give null or false.
// Main thread only; no locking.
#pragma once

#include <functional>

#include <QEnableSharedFromThis>
#include <QObject>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QVector>
#include <QWeakPointer>

#include "common/models/document_model.h"

class KivoDocumentNodeQt;
class KivoDocumentNodeQtPrivate;
typedef QSharedPointer<KivoDocumentNodeQt> DocumentNode;

class KivoDocumentNodeQt : public QObject, public QEnableSharedFromThis<KivoDocumentNodeQt> {
    Q_OBJECT
  public:
    explicit KivoDocumentNodeQt(DocumentModel document = DocumentModel());
    ~KivoDocumentNodeQt() override;

    DocumentModel metaData() const;
    void setMetaData(DocumentModel document);
    bool isFolder() const;

    // A new child for `document`, unless its ID is already in this subtree
    // (then null, nothing added). The flag has no effect.
    DocumentNode append(DocumentModel document, bool unused = false);
    // A new child without any search; the caller passes a document and calls
    // it only on a node that has one.
    DocumentNode appendWithoutCheck(DocumentModel document);
    // This node, a direct child, or (recursive) a node inside a folder child.
    DocumentNode query(const QString& id, bool recursive) const;
    // Takes the first matching child out, descending into every child when
    // recursive. The second form matches the document by identity.
    DocumentNode remove(const QString& id, bool recursive);
    DocumentNode remove(DocumentModel document, bool recursive);
    // Renames a direct child's document only.
    bool rename(const QString& id, const QString& newTitle);
    void clear();

    QWeakPointer<KivoDocumentNodeQt> parentNode() const;
    void setParentNode(QWeakPointer<KivoDocumentNodeQt> parent);
    const QVector<DocumentNode>& childrenNode() const;
    QVector<DocumentModel> documents() const;

  private:
    DocumentNode removeMatching(const std::function<bool(const DocumentModel&)>& matches,
                                bool recursive,
                                const char* signature);

    QScopedPointer<KivoDocumentNodeQtPrivate> d_ptr;
};

Q_DECLARE_METATYPE(DocumentNode)
