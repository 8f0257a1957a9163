// The kind of document a whiteboard shows, as the whiteboard library hands
// it to its callers (the document library's type bits). Views branch on
// these values: 512 is stepped rather than paged, 4 has sheets, 16 is a
// picture, 1 a paged presentation; every other kind is paged.
#pragma once

#include <QMetaType>

namespace KIVOWHITEBOARDVIEW {

enum KivoWhiteboardDocsType : int {
    kWhiteboardDocsTypeUnknown = 0,
    kWhiteboardDocsTypePresentation = 1,
    kWhiteboardDocsTypeWordProcessor = 2,
    kWhiteboardDocsTypeSpreadsheet = 4,
    kWhiteboardDocsTypePdf = 8,
    kWhiteboardDocsTypeImage = 16,
    kWhiteboardDocsTypeText = 32,
    kWhiteboardDocsTypeDynamicPresentation = 512,
};

}  // namespace KIVOWHITEBOARDVIEW

Q_DECLARE_METATYPE(KIVOWHITEBOARDVIEW::KivoWhiteboardDocsType)
