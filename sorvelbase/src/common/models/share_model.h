// One open share of the room. Always held in a QSharedPointer
// (TShareModelSharedPointer): the two change signals carry the model's own
// shared pointer first. Only the metadata record of the share's kind is
// meaningful. Main thread only; no locks.
#pragma once

#include <QDateTime>
#include <QEnableSharedFromThis>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include "common/models/share_content_type.h"
#include "common/models/share_metadata.h"

class TShareModel : public QObject, public QEnableSharedFromThis<TShareModel> {
    Q_OBJECT
  public:
    // 0 stands for a value the gateway sent outside 1 to 3.
    enum VideoPlayState : int {
        kVideoPlayStateUnknown = 0,
        kVideoPlayStateInitial = 1,
        kVideoPlayStatePlaying = 2,
        kVideoPlayStatePaused = 3,
    };
    Q_ENUM(VideoPlayState)

    TShareModel();

    // These store without a signal.
    void setID(const QString& id);
    void setTitle(const QString& title);
    void setContentType(const ShareContentType& type);
    void setCreateTime(const QDateTime& time);
    void setCreatorID(const QString& id);
    void setCreatorName(const QString& name);
    void setFileMetaData(const TFileMetaData& metaData);
    void setWhiteboardMetaData(const TWhiteboardMetaData& metaData);
    void setVideoMetaData(const TVideoMetaData& metaData);
    void setAuxiliaryCameraMetaData(const TAuxiliaryCameraMetaData& metaData);
    void setIsNewCreated(bool value);
    // These emit their signal on a change only.
    void setSheetIndex(int index);
    void setVideoPlayState(const VideoPlayState& state);

    const QString& getID() const { return m_id; }
    const QString& getTitle() const { return m_title; }
    const ShareContentType& getContentType() const { return m_contentType; }
    const QDateTime& getCreateTime() const { return m_createTime; }
    const QString& getCreatorID() const { return m_creatorId; }
    const QString& getCreatorName() const { return m_creatorName; }
    const int& getSheetIndex() const { return m_sheetIndex; }
    const VideoPlayState& getVideoPlayState() const { return m_videoPlayState; }
    const TFileMetaData& getFileMetaData() const { return m_fileMetaData; }
    const TWhiteboardMetaData& getWhiteboardMetaData() const { return m_whiteboardMetaData; }
    const TVideoMetaData& getVideoMetaData() const { return m_videoMetaData; }
    TAuxiliaryCameraMetaData getAuxiliaryCameraMetaData() const {
        return m_auxiliaryCameraMetaData;
    }
    bool isNewCreated() const { return m_isNewCreated; }

    QString toString() const;

  signals:
    void sheetIndexChanged(QSharedPointer<TShareModel> share, int index);
    void videoPlayStateChanged(QSharedPointer<TShareModel> share,
                               TShareModel::VideoPlayState state);

  private:
    QString m_id;
    QString m_title;
    ShareContentType m_contentType = kShareContentNone;
    QDateTime m_createTime;
    QString m_creatorId;
    QString m_creatorName;
    int m_sheetIndex = 0;
    VideoPlayState m_videoPlayState = kVideoPlayStateInitial;
    TFileMetaData m_fileMetaData;
    TWhiteboardMetaData m_whiteboardMetaData;
    TVideoMetaData m_videoMetaData;
    TAuxiliaryCameraMetaData m_auxiliaryCameraMetaData;
    bool m_isNewCreated = true;
};

typedef QSharedPointer<TShareModel> TShareModelSharedPointer;
Q_DECLARE_METATYPE(TShareModelSharedPointer)
