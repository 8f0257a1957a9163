// Metadata records of a share, exchanged between the clients of a room as
// compact JSON inside the share requests and notifications, so the keys and
// types here are a wire format. Plain values; copying copies every field.
//
// fromJson() of text that is not a JSON object logs "json is unvalid:" and
// answers false with the record unchanged; an empty object answers false too.
// Otherwise every key of the record is read, and a missing key resets its
// field to the empty value.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class TShareMetaData {
  public:
    virtual QString toJson() const = 0;
    virtual bool fromJson(const QString& json) = 0;

    // An empty map for text that is not a JSON object (after a warning).
    static QVariantMap parseJsonToMap(const QString& json);
    // Keys come out sorted, without spaces or line breaks.
    static QString compactJsonFromMap(const QVariantMap& map);

  protected:
    TShareMetaData() = default;
    TShareMetaData(const TShareMetaData&) = default;
    TShareMetaData& operator=(const TShareMetaData&) = default;
    ~TShareMetaData() = default;
};

class TFileMetaData : public TShareMetaData {
  public:
    QString toJson() const override;
    bool fromJson(const QString& json) override;
    // Both IDs set.
    bool isValid() const;
    QString toString() const;

    QString fileId;
    QString docsFileId;
    int fileType = 0;
    QStringList sheetNameList;
    QStringList whiteboardIdList;
};

class TWhiteboardMetaData : public TShareMetaData {
  public:
    QString toJson() const override;
    bool fromJson(const QString& json) override;
    bool isValid() const;
    QString toString() const;

    QString whiteboardId;
    // The whiteboard library's own ID; kept beside the text ID, never in JSON.
    quint64 whiteboardLibraryId = 0;
};

class TVideoMetaData : public TShareMetaData {
  public:
    QString toJson() const override;
    bool fromJson(const QString& json) override;
    // Both IDs set, or a local file shared without upload.
    bool isValid() const;
    QString toString() const;

    QString fileId;
    QString docsFileId;
    QString localFilePath;
    qint64 duration = 0;
    bool isAudioFile = false;
    QString streamId;
    int width = 0;
    int height = 0;
    // The share's title when it is not the file name of the path: a cloud
    // file is named on the disk, its address keeps the name it was uploaded
    // under. Kept beside the record, never in JSON.
    QString title;
};

class TAuxiliaryCameraMetaData : public TShareMetaData {
  public:
    QString toJson() const override;
    bool fromJson(const QString& json) override;

    QString streamId;
    int width = 0;
    int height = 0;
};
