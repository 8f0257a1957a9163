/*
 * Builds and edits a tree whose nodes share ownership of their children and point back to their
 * parent weakly. Adding a child normally searches the whole subtree first, so one document ID is
 * not listed twice below a node. Both forms of remove pass a test to one common walk, which
 * detaches the first child that matches and returns it with its own subtree. Nodes refer to shared
 * document models, so a rename shows wherever the same model is held.
 */
#include "common/models/document_node.h"

#include <functional>

#include "common/log/preformatted_line.h"

namespace {

const char kTag[] = "EngineDocument";
const char kAppendSignature[] = "DocumentNode KivoDocumentNodeQt::append(DocumentModel, bool)";
const char kAppendWithoutCheckSignature[] =
    "DocumentNode KivoDocumentNodeQt::appendWithoutCheck(DocumentModel)";
const char kRemoveByIdSignature[] =
    "DocumentNode KivoDocumentNodeQt::remove(const QString &, bool)";
const char kRemoveByDocumentSignature[] =
    "DocumentNode KivoDocumentNodeQt::remove(QSharedPointer<KivoDocumentModelQt>, bool)";
const char kRenameSignature[] = "bool KivoDocumentNodeQt::rename(const QString &, const QString &)";

QByteArray describe(const DocumentModel& document) {
    return document.isNull() ? QByteArray("document is null") : document->toString().toUtf8();
}

bool hasId(const DocumentModel& document, const QString& id) {
    return !document.isNull() && document->id() == id;
}

}  // namespace

class KivoDocumentNodeQtPrivate {
  public:
    DocumentModel document;
    QVector<DocumentNode> children;
    // Weak, because the parent already owns this node; a strong link back would form a cycle that
    // keeps both alive.
    QWeakPointer<KivoDocumentNodeQt> parent;
};

KivoDocumentNodeQt::KivoDocumentNodeQt(DocumentModel document)
    : QObject(nullptr), d_ptr(new KivoDocumentNodeQtPrivate) {
    d_ptr->document = document;
}

KivoDocumentNodeQt::~KivoDocumentNodeQt() = default;

DocumentModel KivoDocumentNodeQt::metaData() const {
    return d_ptr->document;
}

// Swaps the document only: children and parent stay, and the new ID is not compared with the rest
// of the tree.
void KivoDocumentNodeQt::setMetaData(DocumentModel document) {
    d_ptr->document = document;
}

bool KivoDocumentNodeQt::isFolder() const {
    return !d_ptr->document.isNull() && d_ptr->document->isFolder();
}

DocumentNode KivoDocumentNodeQt::append(DocumentModel document, bool /*unused*/) {
    Log::writeLine(kTag, kAppendSignature, "entry");
    if (document.isNull() || d_ptr->document.isNull()) {
        return DocumentNode();
    }
    // The byte arrays behind these pointers are temporaries that last until the call ends, so the
    // pointers must not be kept.
    Log::writeLine(kTag, kAppendSignature, "meta: %s, child: %s",
                   describe(d_ptr->document).constData(), describe(document).constData());
    // The search starts at this node, so its own ID is refused too: under "f1" holding "a",
    // appending "f1" or "a" adds nothing. Branches outside this subtree are not searched.
    if (!query(document->id(), true).isNull()) {
        return DocumentNode();
    }
    DocumentNode child(new KivoDocumentNodeQt(document));
    // sharedFromThis() works only once a QSharedPointer owns this node, so a node built on the
    // stack could not hand itself to its child.
    child->setParentNode(sharedFromThis());
    d_ptr->children.append(child);
    return child;
}

DocumentNode KivoDocumentNodeQt::appendWithoutCheck(DocumentModel document) {
    Log::writeLine(kTag, kAppendWithoutCheckSignature, "meta: %s, child: %s",
                   describe(d_ptr->document).constData(), describe(document).constData());
    DocumentNode child(new KivoDocumentNodeQt(document));
    child->setParentNode(sharedFromThis());
    d_ptr->children.append(child);
    return child;
}

// Looks at this node, then at all direct children, and only then deeper, so a direct child wins
// over a match inside an earlier sibling.
DocumentNode KivoDocumentNodeQt::query(const QString& id, bool recursive) const {
    if (d_ptr->document.isNull()) {
        return DocumentNode();
    }
    if (d_ptr->document->id() == id) {
        // The const form of sharedFromThis() would give a pointer to a const node, hence the cast.
        return const_cast<KivoDocumentNodeQt*>(this)->sharedFromThis();
    }
    for (const DocumentNode& child : d_ptr->children) {
        if (hasId(child->metaData(), id)) {
            return child;
        }
    }
    if (recursive) {
        for (const DocumentNode& child : d_ptr->children) {
            // Children that are not folders are skipped, as are those without a document, so nodes
            // below them are not found by this search.
            if (!child->isFolder()) {
                continue;
            }
            const DocumentNode found = child->query(id, true);
            if (!found.isNull()) {
                return found;
            }
        }
    }
    return DocumentNode();
}

DocumentNode KivoDocumentNodeQt::remove(const QString& id, bool recursive) {
    Log::writeLine(kTag, kRemoveByIdSignature, "meta: %s, document id: %s",
                   describe(d_ptr->document).constData(), id.toUtf8().constData());
    return removeMatching([&id](const DocumentModel& document) { return hasId(document, id); },
                          recursive, kRemoveByIdSignature);
}

DocumentNode KivoDocumentNodeQt::remove(DocumentModel document, bool recursive) {
    Log::writeLine(kTag, kRemoveByDocumentSignature, "meta: %s, document id: %s",
                   describe(d_ptr->document).constData(),
                   document.isNull() ? "" : document->id().toUtf8().constData());
    if (document.isNull()) {
        return DocumentNode();
    }
    return removeMatching(
        [&document](const DocumentModel& candidate) { return candidate == document; }, recursive,
        kRemoveByDocumentSignature);
}

// Tests children, never the node it is called on, and finishes one level before descending.
// `signature` makes the log line name the public method that started the walk.
DocumentNode KivoDocumentNodeQt::removeMatching(
    const std::function<bool(const DocumentModel&)>& matches,
    bool recursive,
    const char* signature) {
    // In the recursion this also ends the walk at a child without a document, leaving its children
    // untouched.
    if (d_ptr->document.isNull()) {
        return DocumentNode();
    }
    for (int i = 0; i < d_ptr->children.size(); ++i) {
        if (matches(d_ptr->children[i]->metaData())) {
            // Taking a child out shifts the later indexes; that does no harm because the loop ends
            // here. The shared pointer keeps the node alive for the caller.
            const DocumentNode removed = d_ptr->children.takeAt(i);
            Log::writeLine(kTag, signature, "remove");
            return removed;
        }
    }
    if (recursive) {
        for (const DocumentNode& child : d_ptr->children) {
            const DocumentNode removed = child->removeMatching(matches, true, signature);
            if (!removed.isNull()) {
                return removed;
            }
        }
    }
    return DocumentNode();
}

bool KivoDocumentNodeQt::rename(const QString& id, const QString& newTitle) {
    if (id.isEmpty() || newTitle.isEmpty() || d_ptr->document.isNull()) {
        return false;
    }
    Log::writeLine(kTag, kRenameSignature, "meta: %s, document id: %s",
                   describe(d_ptr->document).constData(), id.toUtf8().constData());
    for (const DocumentNode& child : d_ptr->children) {
        if (hasId(child->metaData(), id)) {
            // hasId() has already ruled out a null document for this child.
            child->metaData()->setTitle(newTitle);
            Log::writeLine(kTag, kRenameSignature, "rename");
            return true;
        }
    }
    return false;
}

// Releases this node's hold on its children; a child that someone else still holds lives on.
void KivoDocumentNodeQt::clear() {
    d_ptr->children.clear();
}

QWeakPointer<KivoDocumentNodeQt> KivoDocumentNodeQt::parentNode() const {
    return d_ptr->parent;
}

void KivoDocumentNodeQt::setParentNode(QWeakPointer<KivoDocumentNodeQt> parent) {
    d_ptr->parent = parent;
}

// The reference shows later changes too, so adding or removing children while iterating over it
// would invalidate the iterators.
const QVector<DocumentNode>& KivoDocumentNodeQt::childrenNode() const {
    return d_ptr->children;
}

// One entry per child in the same order, null for a child without a document, so positions match
// those in childrenNode().
QVector<DocumentModel> KivoDocumentNodeQt::documents() const {
    QVector<DocumentModel> result;
    result.reserve(d_ptr->children.size());
    for (const DocumentNode& child : d_ptr->children) {
        result.append(child->metaData());
    }
    return result;
}
