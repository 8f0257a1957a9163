/*
 * Translates a document-library code by one lookup in a constant hash.
 */
#include "service/docs/kivo_convert_doc_error.h"

#include <QHash>

namespace KIVOWHITEBOARDVIEW {

KivoWhiteboardError ConvertDocError(KivoDocsErrorCode code) {
    // Built on the first call and only read afterwards. Several codes share a result: -100, -101
    // and -109 all give 3000005.
    static const QHash<KivoDocsErrorCode, int> errorCodeHash{
        {0, 0},           {-1, 1},          {-100, 3000005}, {-101, 3000005}, {-102, 3000003},
        {-105, 2010001},  {-108, 2030009},  {-109, 3000005}, {-110, 2030002}, {-115, 2030005},
        {-116, 2030003},  {-117, 2020002},  {-118, 2030006},
    };
    return static_cast<KivoWhiteboardError>(errorCodeHash.value(code, kWhiteboardUnknownDocsError));
}

}  // namespace KIVOWHITEBOARDVIEW
