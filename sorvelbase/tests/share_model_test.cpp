/*
 * Checks the share model and the metadata records it carries, by comparing exact text and values.
 * The records go out through toJson() and come back through fromJson(), and the tests fix what is
 * written, what is restored and what is refused. The share itself is tested for its defaults, its
 * change signals, its registered meta types and its log text. Each test builds its own objects, so
 * none depends on another having run.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "common/models/share_model.h"
#include "support/log_capture.h"

// GoogleTest finds this by the argument's namespace. QString lives in the global one, so the
// function has to stand outside the unnamed namespace below, or failed comparisons wouldn't show
// the strings as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The whole text is compared, so a renamed key, an added space or a field left out for being empty
// breaks the test. Empty strings, zeros and empty lists are written like other values.
TEST(ShareMetaDataTest, DefaultMediaRecordWritesAllKeysInKeyOrder) {
    EXPECT_EQ(TVideoMetaData().toJson(),
              "{\"docsFileId\":\"\",\"duration\":0,\"fileId\":\"\",\"height\":0,"
              "\"isAudioFile\":false,\"localFilePath\":\"\",\"streamId\":\"\",\"width\":0}");
    EXPECT_EQ(TWhiteboardMetaData().toJson(), "{\"whiteboardId\":\"\"}");
    EXPECT_EQ(TAuxiliaryCameraMetaData().toJson(), "{\"height\":0,\"streamId\":\"\",\"width\":0}");
    EXPECT_EQ(TFileMetaData().toJson(),
              "{\"docsFileId\":\"\",\"fileId\":\"\",\"fileType\":0,\"sheetNameList\":[],"
              "\"whiteboardIdList\":[]}");
}

// Each record is read into a fresh object, so a value found there can only have come through the
// JSON.
TEST(ShareMetaDataTest, RecordsRoundTripThroughTheirJson) {
    TFileMetaData file;
    file.fileId = "f1";
    file.docsFileId = "d1";
    file.fileType = 512;
    // The second name holds a character outside ASCII, which has to survive both directions.
    file.sheetNameList = QStringList{"Sheet 1", "\u8868 2"};
    file.whiteboardIdList = QStringList{"101", "102"};
    TFileMetaData fileBack;
    ASSERT_TRUE(fileBack.fromJson(file.toJson()));
    EXPECT_EQ(fileBack.fileId, file.fileId);
    EXPECT_EQ(fileBack.docsFileId, file.docsFileId);
    EXPECT_EQ(fileBack.fileType, file.fileType);
    EXPECT_EQ(fileBack.sheetNameList, file.sheetNameList);
    EXPECT_EQ(fileBack.whiteboardIdList, file.whiteboardIdList);

    TVideoMetaData video;
    video.fileId = "f";
    video.docsFileId = "d";
    // The quotes need escaping in JSON; unescaped they would end the string early.
    video.localFilePath = "/tmp/a \"quoted\" name.mp4";
    // The value lies above 2147483647, the largest signed 32-bit number, so passing it through an
    // int would change it.
    video.duration = 4102444800LL;  // beyond 32 bits
    video.isAudioFile = true;
    video.streamId = "s";
    video.width = 1920;
    video.height = 1080;
    TVideoMetaData videoBack;
    ASSERT_TRUE(videoBack.fromJson(video.toJson()));
    // Comparing the two texts covers the written fields at once. A field missing from both would
    // go unnoticed, so the duration and the audio flag are also checked directly.
    EXPECT_EQ(videoBack.toJson(), video.toJson());
    EXPECT_EQ(videoBack.duration, video.duration);
    EXPECT_TRUE(videoBack.isAudioFile);

    TWhiteboardMetaData board;
    board.whiteboardId = "77";
    board.whiteboardLibraryId = 5;
    TWhiteboardMetaData boardBack;
    ASSERT_TRUE(boardBack.fromJson(board.toJson()));
    EXPECT_EQ(boardBack.whiteboardId, "77");
    EXPECT_EQ(boardBack.whiteboardLibraryId, 0u);  // never travels

    TAuxiliaryCameraMetaData camera;
    camera.streamId = "aux";
    camera.width = 640;
    camera.height = 360;
    TAuxiliaryCameraMetaData cameraBack;
    ASSERT_TRUE(cameraBack.fromJson(camera.toJson()));
    EXPECT_EQ(cameraBack.toJson(), camera.toJson());
}

// Reading replaces the whole record and doesn't merge into it: one known key is enough for
// success, and the four other fields fall back to empty or 0 instead of keeping "d", 3, "s" and
// "w".
TEST(ShareMetaDataTest, PartialObjectResetsTheMissingFields) {
    TFileMetaData file;
    file.fileId = "old";
    file.docsFileId = "d";
    file.fileType = 3;
    file.sheetNameList = QStringList{"s"};
    file.whiteboardIdList = QStringList{"w"};
    ASSERT_TRUE(file.fromJson("{\"fileId\":\"a\"}"));
    EXPECT_EQ(file.fileId, "a");
    EXPECT_TRUE(file.docsFileId.isEmpty());
    EXPECT_EQ(file.fileType, 0);
    EXPECT_TRUE(file.sheetNameList.isEmpty());
    EXPECT_TRUE(file.whiteboardIdList.isEmpty());
}

// A caller may go on using its record after a false result, because the old values are still
// there.
TEST(ShareMetaDataTest, BadTextIsRefusedWithTheRecordUnchanged) {
    const char* inputs[] = {"[\"whiteboardId\"]", "{", "", "{}", "not json", "42"};
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        sorvel_test::LogCapture logs;
        TWhiteboardMetaData board;
        board.whiteboardId = "keep";
        EXPECT_FALSE(board.fromJson(QString::fromUtf8(input)));
        EXPECT_EQ(board.whiteboardId, "keep");
        TFileMetaData file;
        file.fileId = "keep";
        EXPECT_FALSE(file.fromJson(QString::fromUtf8(input)));
        EXPECT_EQ(file.fileId, "keep");
        // "{}" is well-formed and is refused without a warning. The other inputs log one warning
        // per record, which makes two for the two records tried. The capture is made anew for each
        // input, so counts don't add up.
        const bool emptyObject = std::string(input) == "{}";
        EXPECT_EQ(logs.count(sorvel_test::LogChannel::kWarn, "json is unvalid:"),
                  emptyObject ? 0 : 2);
    }
}

// Values of another type are converted where possible: "640" becomes 640, 1 becomes true and 7
// becomes "7". Text that isn't a number, like "tall", gives 0, and the record is still accepted.
TEST(ShareMetaDataTest, WrongValueTypesConvertOrEmpty) {
    TVideoMetaData video;
    ASSERT_TRUE(
        video.fromJson("{\"width\":\"640\",\"height\":\"tall\",\"duration\":12.0,\"isAudioFile\":1,"
                       "\"fileId\":7}"));
    EXPECT_EQ(video.width, 640);
    EXPECT_EQ(video.height, 0);
    EXPECT_EQ(video.duration, 12);
    EXPECT_TRUE(video.isAudioFile);
    EXPECT_EQ(video.fileId, "7");
}

// A media record is valid with a local path alone, or with both file IDs when there is no path. A
// file record with just fileId isn't valid, and a whiteboard needs its ID.
TEST(ShareMetaDataTest, Validity) {
    TVideoMetaData video;
    EXPECT_FALSE(video.isValid());
    video.localFilePath = "/media/a.mp4";
    EXPECT_TRUE(video.isValid());
    video.localFilePath.clear();
    video.fileId = "f";
    EXPECT_FALSE(video.isValid());
    video.docsFileId = "d";
    EXPECT_TRUE(video.isValid());

    TFileMetaData file;
    file.fileId = "f";
    EXPECT_FALSE(file.isValid());
    file.docsFileId = "d";
    EXPECT_TRUE(file.isValid());

    TWhiteboardMetaData board;
    EXPECT_FALSE(board.isValid());
    board.whiteboardId = "1";
    EXPECT_TRUE(board.isValid());
}

TEST(ShareModelTest, DefaultsAndSilentSetters) {
    TShareModelSharedPointer share(new TShareModel);
    EXPECT_TRUE(share->getID().isEmpty());
    EXPECT_EQ(share->getContentType(), kShareContentNone);
    EXPECT_FALSE(share->getCreateTime().isValid());
    EXPECT_EQ(share->getSheetIndex(), 0);
    EXPECT_EQ(share->getVideoPlayState(), TShareModel::kVideoPlayStateInitial);
    // A share counts as new until it is told otherwise with setIsNewCreated(false).
    EXPECT_TRUE(share->isNewCreated());

    TVideoMetaData video;
    video.streamId = "s";
    share->setID("id");
    share->setTitle("t");
    share->setContentType(kShareContentMediaFile);
    share->setVideoMetaData(video);
    share->setIsNewCreated(false);
    EXPECT_EQ(share->getContentType(), kShareContentMediaFile);
    EXPECT_EQ(share->getVideoMetaData().streamId, "s");
    EXPECT_FALSE(share->isNewCreated());
}

// Setting a value that is already held must stay silent. The index goes from 0 to 2 and fires,
// then the second 2 doesn't; the initial play state is the default and doesn't fire, while the
// paused state does.
TEST(ShareModelTest, ChangeSignalsFireOnceAndCarryTheShare) {
    TShareModelSharedPointer share(new TShareModel);
    QList<int> sheets;
    QList<int> states;
    // Once false it stays false, so a single signal with the wrong share fails the test at the
    // end.
    bool carriedSelf = true;
    QObject::connect(share.data(), &TShareModel::sheetIndexChanged,
                     [&](QSharedPointer<TShareModel> who, int index) {
                         carriedSelf = carriedSelf && who == share;
                         sheets << index;
                     });
    QObject::connect(share.data(), &TShareModel::videoPlayStateChanged,
                     [&](QSharedPointer<TShareModel> who, TShareModel::VideoPlayState state) {
                         carriedSelf = carriedSelf && who == share;
                         states << state;
                     });
    share->setSheetIndex(2);
    share->setSheetIndex(2);
    share->setVideoPlayState(TShareModel::kVideoPlayStateInitial);
    share->setVideoPlayState(TShareModel::kVideoPlayStatePaused);
    EXPECT_EQ(sheets, QList<int>{2});
    EXPECT_EQ(states, QList<int>{TShareModel::kVideoPlayStatePaused});
    EXPECT_TRUE(carriedSelf);
}

TEST(ShareModelTest, MetaTypesAreRegisteredUnderTheirNames) {
    for (const char* name :
         {"TShareModelSharedPointer", "TShareModel::VideoPlayState", "ShareContentType"}) {
        // Qt gives 0 for a name it doesn't know. Queued connections look up argument types by
        // name, so the spelling has to match the one used in the signals.
        EXPECT_NE(QMetaType::type(name), 0) << name;
    }
}

// The ID "s%2" has to come out unchanged: filling the text with chained arg() calls could take its
// %2 for a placeholder and put a later value there. The invalid creation time leaves nothing after
// the colon in "(7,Ann:)", lists are joined with commas, and flags are written as 0 or 1.
TEST(ShareModelTest, ToStringFollowsTheLogFormat) {
    TShareModelSharedPointer share(new TShareModel);
    share->setID("s%2");
    share->setTitle("Deck");
    share->setContentType(kShareContentFile);
    share->setCreatorID("7");
    share->setCreatorName("Ann");
    TFileMetaData file;
    file.fileId = "f";
    file.sheetNameList = QStringList{"a", "b"};
    share->setFileMetaData(file);
    EXPECT_EQ(share->toString(),
              "id:s%2,title:Deck,content type:2,create info:(7,Ann:), sheet index:0, video play "
              "state:1, file metadata:file id:f, oss file id:, sheet file list:a,b, whiteboard id "
              "list:, whiteboard metadata:whiteboard id:, video metadata:file id:, oss file id:, "
              "local file path:, duration:0, is audio file:0, stream id:, size(0,0), is new "
              "create:1");
}

}  // namespace
