// Numbers of the cloud-disk document model: the document kinds as the cloud
// disk numbers them, the transfer states and the upload errors.
#pragma once

#include <QMetaType>

enum KivoHallaDCDocumentType : int {
    kDocumentTypeOther = 0,
    kDocumentTypePresentation = 1,
    kDocumentTypeDocument = 2,
    kDocumentTypeSpreadsheet = 4,
    kDocumentTypePdf = 8,
    kDocumentTypeImage = 16,
    kDocumentTypeText = 32,
    kDocumentTypeDynamicPresentation = 64,
    kDocumentTypeFolder = 0x10000000,
};

// How a document is loaded for display: paged documents, or anything else.
enum : int {
    kDocumentLoadTypePaged = 8,
    kDocumentLoadTypeOther = 64,
};

enum DocsStatus : int {
    kDocsStatusUploading = 1,
    kDocsStatusUploadSucceeded = 2,
    kDocsStatusUploadFailed = 3,
    kDocsStatusCacheEndedUncached = 4,
    kDocsStatusCaching = 5,
    kDocsStatusCached = 6,
    kDocsStatusUploadQueued = 8,
    kDocsStatusInitial = 10,
};

enum ErrorMsg : int {
    kErrorMsgNone = 0,
    kErrorMsgPasswordProtected = 3,
    kErrorMsgTextTooLarge = 4,
    kErrorMsgFileTooLarge = 5,
    kErrorMsgTooManySheets = 6,
    kErrorMsgEmptyFile = 7,
    kErrorMsgSpreadsheetTooLarge = 8,
};

Q_DECLARE_METATYPE(DocsStatus)
Q_DECLARE_METATYPE(ErrorMsg)
