// What ffprobe (Debian's ffmpeg package) reads in a media file, the way a
// player would: the container, the first video stream's codec, size and
// decoded frames, and the file's duration. Any thread; runs the program.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace kivo_testing {

struct ProbedMedia {
    bool read = false;  // ffprobe ran and read the file
    QString error;      // what it said otherwise
    QString container;
    QString videoCodec;  // "" without a video stream
    int width = 0;
    int height = 0;
    int videoFrames = 0;
    double durationSeconds = 0;
};

inline ProbedMedia probeMedia(const QString& path) {
    ProbedMedia media;
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                   "stream=codec_name,width,height,nb_read_frames:format=format_name,duration",
                   "-of", "json", path});
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitCode() != 0) {
        media.error = QString::fromUtf8(ffprobe.readAllStandardError()) + ffprobe.errorString();
        return media;
    }
    const QJsonObject probed = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    const QJsonObject format = probed.value("format").toObject();
    media.read = !format.isEmpty();
    media.container = format.value("format_name").toString();
    media.durationSeconds = format.value("duration").toString().toDouble();
    const QJsonArray streams = probed.value("streams").toArray();
    if (!streams.isEmpty()) {
        const QJsonObject video = streams.first().toObject();
        media.videoCodec = video.value("codec_name").toString();
        media.width = video.value("width").toInt();
        media.height = video.value("height").toInt();
        media.videoFrames = video.value("nb_read_frames").toString().toInt();
    }
    return media;
}

}  // namespace kivo_testing
