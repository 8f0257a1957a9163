/*
 * Holds and describes one share. The plain setters store silently; those for the sheet index and
 * the play state compare first, then store, then signal with the model's own shared pointer. The
 * metadata records sit side by side, and nothing here checks them against the content type.
 */
#include "common/models/share_model.h"

namespace {

// Queued connections look argument types up by the name spelled in the signal, so the shared
// pointer is registered under both its typedef and its full template name.
void registerShareMetaTypes() {
    qRegisterMetaType<TShareModelSharedPointer>("TShareModelSharedPointer");
    qRegisterMetaType<TShareModelSharedPointer>("QSharedPointer<TShareModel>");
    qRegisterMetaType<TShareModel::VideoPlayState>("TShareModel::VideoPlayState");
    qRegisterMetaType<ShareContentType>("ShareContentType");
}
// Runs while the binary is being loaded, so the types are known before main() starts.
Q_CONSTRUCTOR_FUNCTION(registerShareMetaTypes)

}  // namespace

// No parent: the shared pointer owns the model, and a QObject parent would delete it a second
// time.
TShareModel::TShareModel() : QObject(nullptr) {}

void TShareModel::setID(const QString& id) {
    m_id = id;
}

void TShareModel::setTitle(const QString& title) {
    m_title = title;
}

void TShareModel::setContentType(const ShareContentType& type) {
    m_contentType = type;
}

void TShareModel::setCreateTime(const QDateTime& time) {
    m_createTime = time;
}

void TShareModel::setCreatorID(const QString& id) {
    m_creatorId = id;
}

void TShareModel::setCreatorName(const QString& name) {
    m_creatorName = name;
}

void TShareModel::setFileMetaData(const TFileMetaData& metaData) {
    m_fileMetaData = metaData;
}

void TShareModel::setWhiteboardMetaData(const TWhiteboardMetaData& metaData) {
    m_whiteboardMetaData = metaData;
}

void TShareModel::setVideoMetaData(const TVideoMetaData& metaData) {
    m_videoMetaData = metaData;
}

void TShareModel::setAuxiliaryCameraMetaData(const TAuxiliaryCameraMetaData& metaData) {
    m_auxiliaryCameraMetaData = metaData;
}

void TShareModel::setIsNewCreated(bool value) {
    m_isNewCreated = value;
}

void TShareModel::setSheetIndex(int index) {
    if (m_sheetIndex == index) {
        return;
    }
    // Stored before the signal, so a receiver that reads the model back sees the new index.
    m_sheetIndex = index;
    emit sheetIndexChanged(sharedFromThis(), index);
}

void TShareModel::setVideoPlayState(const VideoPlayState& state) {
    // A fresh model is already in the initial state, so setting that state first emits nothing.
    if (m_videoPlayState == state) {
        return;
    }
    m_videoPlayState = state;
    emit videoPlayStateChanged(sharedFromThis(), state);
}

QString TShareModel::toString() const {
    // Built in two one-pass steps (arg() takes at most nine texts), so a title
    // holding "%3" cannot pull in later fields.
    const QString head =
        QString(
            "id:%1,title:%2,content type:%3,create info:(%4,%5:%6), "
            "sheet index:%7, video play state:%8, ")
            .arg(m_id, m_title, QString::number(static_cast<int>(m_contentType)), m_creatorId,
                 m_creatorName, m_createTime.toString(), QString::number(m_sheetIndex),
                 QString::number(static_cast<int>(m_videoPlayState)));
    const QString tail =
        QString("file metadata:%1, whiteboard metadata:%2, video metadata:%3, is new create:%4")
            .arg(m_fileMetaData.toString(), m_whiteboardMetaData.toString(),
                 m_videoMetaData.toString(), QString::number(m_isNewCreated ? 1 : 0));
    return head + tail;
}
