// A whiteboard's content text (the JSON the engine keeps with each board:
// page count and, for a document board, its file) and the "H5_target" of a
// dynamic slide's extra text, read from what peers wrote and written as the
// service writes them. Pure; any thread.
#pragma once

#include <QByteArray>
#include <QString>

#include "service/whiteboard/kivo_whiteboard_types.h"

namespace KIVOWHITEBOARDVIEW {

// The content's page count and file into `attribute` (a file makes it a
// document board); a text that is no JSON object changes nothing.
void readWhiteboardContent(const QByteArray& utf8, KivoWhiteboardAttribute* attribute);

// The content text of `attribute`, as readWhiteboardContent reads it back.
QByteArray whiteboardContentJson(const KivoWhiteboardAttribute& attribute);

// The page and step of the extra text's "H5_target"; false when it names
// none.
bool readH5Target(const QString& h5Extra, int* page, int* step);

}  // namespace KIVOWHITEBOARDVIEW
