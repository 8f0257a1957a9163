// libFuzzer target of the whiteboard texts peers write: the first byte picks
// the board's content or a dynamic slide's extra text, the rest is the text.
// A content, read and written back as the service writes it, reads as the
// same board; an extra text's target, written back, reads as the same page
// and step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QJsonDocument>
#include <QJsonObject>

#include "service/whiteboard/kivo_whiteboard_content.h"

namespace {

using namespace KIVOWHITEBOARDVIEW;

bool sameBoard(const KivoWhiteboardAttribute& a, const KivoWhiteboardAttribute& b) {
    return a.pageCount == b.pageCount && a.mode == b.mode && a.fileId == b.fileId &&
           a.fileName == b.fileName && a.fileType == b.fileType;
}

void content(const QByteArray& text) {
    KivoWhiteboardAttribute read;
    readWhiteboardContent(text, &read);
    KivoWhiteboardAttribute again;
    readWhiteboardContent(whiteboardContentJson(read), &again);
    if (!sameBoard(read, again))
        std::abort();
}

void h5Target(const QByteArray& text) {
    int page = 0;
    int step = 0;
    if (!readH5Target(QString::fromUtf8(text), &page, &step))
        return;
    const QJsonObject target{{"p", page}, {"s", step}};
    const QByteArray written = QJsonDocument(QJsonObject{{"H5_target", target}}).toJson();
    int pageAgain = -1;
    int stepAgain = -1;
    if (!readH5Target(QString::fromUtf8(written), &pageAgain, &stepAgain) ||
        pageAgain != page || stepAgain != step)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray text(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1));
    if (data[0] & 1)
        h5Target(text);
    else
        content(text);
    return 0;
}
