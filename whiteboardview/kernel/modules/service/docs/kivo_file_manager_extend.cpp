/*
 * Finds the url of a converted document from its id by asking the document library to load it.
 * Each query files the library's load number against a number from getNextSeq, which the caller
 * gets. The load notification arrives queued, takes the filed entry out again and emits the answer
 * under the caller's number.
 */
#include "service/docs/kivo_file_manager_extend.h"

#include <QCoreApplication>

#include <mutex>

#include "service/docs/kivo_convert_doc_error.h"
#include "service/docs/kivo_docs_service.h"
#include "service/docs/kivo_file_manager_extend_p.h"
#include "service/docs/kivo_next_seq.h"

namespace KIVOWHITEBOARDVIEW {

KivoFileManagerExtend* KivoFileManagerExtendPrivate::m_singleton = nullptr;

KivoFileManagerExtend* KivoFileManagerExtend::global() {
    static std::once_flag once;
    std::call_once(once, [] { KivoFileManagerExtendPrivate::m_singleton = new KivoFileManagerExtend(); });
    return KivoFileManagerExtendPrivate::m_singleton;
}

KivoFileManagerExtend::KivoFileManagerExtend()
    : QObject(nullptr), d(new KivoFileManagerExtendPrivate(this)) {
    registerWhiteboardErrorType();
}

KivoSeq KivoFileManagerExtend::queryFileIdUrl(const QString& fileId) {
    const KivoSeq own = getNextSeq();
    d->loads.insert(KivoDocsService::instance()->load(fileId, QString()), own);
    return own;
}

KivoFileManagerExtendPrivate::KivoFileManagerExtendPrivate(KivoFileManagerExtend* extend)
    : QObject(extend), q(extend) {
    // Queued, so the slot runs from the event loop, after queryFileIdUrl has filed its entry, even
    // if load were to notify before it returns.
    connect(KivoDocsService::instance(), &KivoDocsService::loadNotify, this,
            &KivoFileManagerExtendPrivate::onLoadNotify, Qt::QueuedConnection);
}

void KivoFileManagerExtendPrivate::onLoadNotify(KivoSeq seqSdk, KivoDocsErrorCode errorCode,
                                                QSharedPointer<KivoDocumentFileDetailInfo> doc) {
    const auto it = loads.find(seqSdk);
    // The docs service is shared, so a number not filed here is no query of this object.
    if (it == loads.end())
        return;
    // Copied and erased before the emit, since a connected slot may start a new query and change
    // the table.
    const KivoSeq own = it.value();
    loads.erase(it);
    const QString url = doc && !doc->subFiles.isEmpty() ? doc->subFiles.first().url : QString();
    emit q->queryFileIdUrlFinished(own, ConvertDocError(errorCode), url);
}

}  // namespace KIVOWHITEBOARDVIEW
