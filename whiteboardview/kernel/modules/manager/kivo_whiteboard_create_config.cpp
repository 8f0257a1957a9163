/*
 * Holds the mode, file ID and raw data of a whiteboard to be created behind a private pointer; the
 * setters store values unchecked and the getters return copies.
 */
#include "manager/kivo_whiteboard_create_config.h"

namespace KIVOWHITEBOARDVIEW {

class KivoWhiteboardCreateConfigPrivate {
  public:
    WhiteboardMode mode;
    QString fileId;
    KivoWhiteboardCreateConfig::WhiteboardData data;
};

// The private mode has no default value, so the constructor has to set it before whiteboardMode()
// can be read.
KivoWhiteboardCreateConfig::KivoWhiteboardCreateConfig(WhiteboardMode mode)
    : d(new KivoWhiteboardCreateConfigPrivate) {
    d->mode = mode;
}

// Defaulted here, where the private class is complete, as QScopedPointer needs that to delete it.
KivoWhiteboardCreateConfig::~KivoWhiteboardCreateConfig() = default;

void KivoWhiteboardCreateConfig::setWhiteboardMode(WhiteboardMode mode) {
    d->mode = mode;
}

WhiteboardMode KivoWhiteboardCreateConfig::whiteboardMode() const {
    return d->mode;
}

void KivoWhiteboardCreateConfig::setFileId(const QString& fileId) {
    d->fileId = fileId;
}

QString KivoWhiteboardCreateConfig::fileId() const {
    return d->fileId;
}

void KivoWhiteboardCreateConfig::setWhiteboardRawData(const WhiteboardData& data) {
    d->data = data;
}

KivoWhiteboardCreateConfig::WhiteboardData KivoWhiteboardCreateConfig::whiteboardRawData() const {
    return d->data;
}

}  // namespace KIVOWHITEBOARDVIEW
