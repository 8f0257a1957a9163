/*
 * Makes the signal argument types known to Qt's meta-type system, so that queued connections can
 * copy them between threads. KivoDocsService calls it from its constructor, before a receiver can
 * connect.
 */
#include "service/docs/kivo_docs_types.h"

namespace KIVOWHITEBOARDVIEW {

void registerDocsTypes() {
    qRegisterMetaType<KivoDocsErrorCode>("KivoDocsErrorCode");
    // Qt looks an argument type up by the text written in the signature, so the plain and the
    // qualified spelling are registered separately. KivoFileProgress needs the same below.
    qRegisterMetaType<KivoSeq>("KivoSeq");
    qRegisterMetaType<KivoSeq>("KIVOWHITEBOARDVIEW::KivoSeq");
    qRegisterMetaType<QSharedPointer<KivoDocsConvertInfo>>("QSharedPointer<KivoDocsConvertInfo>");
    qRegisterMetaType<QSharedPointer<KivoDocumentFileDetailInfo>>(
        "QSharedPointer<KivoDocumentFileDetailInfo>");
    qRegisterMetaType<KivoDocsStatus>("KivoDocsStatus");
    qRegisterMetaType<KivoDocsImageSource>("KivoDocsImageSource");
    qRegisterMetaType<QSharedPointer<KivoDocsPageReply>>("QSharedPointer<KivoDocsPageReply>");
    qRegisterMetaType<QSharedPointer<KivoProgress>>("QSharedPointer<KivoProgress>");
    qRegisterMetaType<KivoFileProgress>("KivoFileProgress");
    qRegisterMetaType<KivoFileProgress>("KIVOWHITEBOARDVIEW::KivoFileProgress");
    qRegisterMetaType<DocsRenderType>("KIVOWHITEBOARDVIEW::DocsRenderType");
}

}  // namespace KIVOWHITEBOARDVIEW
