// A whiteboard model's lookups over its pairs: sheets by name, canvases
// beside their whiteboards, sums of aspect ratios, validity while engine IDs
// are missing, and the mode its first whiteboard was built with.
#include <gtest/gtest.h>

#include <QTimer>

#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "model/whiteboard/kivo_whiteboard_model_p.h"

namespace {

using KIVOWHITEBOARDVIEW::KivoWhiteboard;
using KIVOWHITEBOARDVIEW::KivoWhiteboardCanvas;
using KIVOWHITEBOARDVIEW::KivoWhiteboardModel;
using KIVOWHITEBOARDVIEW::KivoWhiteboardModelPrivate;

KivoWhiteboard* addSheet(KivoWhiteboardModelPrivate* model,
                         quint64 id,
                         const QString& sheet,
                         quint32 width,
                         quint32 height) {
    KivoWhiteboardModelPrivate::Pair pair(QSharedPointer<KivoWhiteboard>(new KivoWhiteboard),
                                          QSharedPointer<KivoWhiteboardCanvas>(
                                              new KivoWhiteboardCanvas));
    pair.first->id = id;
    pair.first->fileName = sheet;
    pair.first->name = "book.xlsx";
    pair.first->aspectWidth = width;
    pair.first->aspectHeight = height;
    pair.first->mode = 2;
    model->whiteboards.append(pair);
    return pair.first.data();
}

TEST(WhiteboardModel, AnEmptyModelAnswersNothingAndIsValidOnlyWhenNothingIsExpected) {
    KivoWhiteboardModel model;
    KivoWhiteboardModelPrivate* d = KivoWhiteboardModelPrivate::get(&model);
    EXPECT_EQ(model.id(), 0u);
    EXPECT_TRUE(model.name().isEmpty());
    EXPECT_EQ(model.mode(), KIVOWHITEBOARDVIEW::WhiteboardModeNormal);
    EXPECT_EQ(model.aspectWidth(), 0u);
    EXPECT_EQ(model.fileModel(), nullptr);
    EXPECT_EQ(d->getWhiteboard(QString()), nullptr);
    EXPECT_EQ(d->getWhiteboardCanvas(QString()), nullptr);
    EXPECT_FALSE(d->whiteboardIsValid());
    d->expectedCount = 0;
    EXPECT_TRUE(d->whiteboardIsValid());
}

TEST(WhiteboardModel, ASpreadsheetFindsItsSheetsAndSumsTheirAspects) {
    KivoWhiteboardModel model;
    KivoWhiteboardModelPrivate* d = KivoWhiteboardModelPrivate::get(&model);
    d->expectedCount = 3;
    KivoWhiteboard* first = addSheet(d, 11, "S1", 16, 9);
    KivoWhiteboard* second = addSheet(d, 12, "S2", 16, 9);
    EXPECT_FALSE(d->whiteboardIsValid()) << "two of three sheets";
    KivoWhiteboard* third = addSheet(d, 0, "S3", 16, 9);
    EXPECT_FALSE(d->whiteboardIsValid()) << "the third has no engine ID yet";
    third->id = 13;
    EXPECT_TRUE(d->whiteboardIsValid());

    EXPECT_EQ(model.aspectWidth(), 48u);
    EXPECT_EQ(model.aspectHeight(), 27u);
    EXPECT_EQ(model.id(), 11u);
    EXPECT_EQ(model.name(), "book.xlsx");
    EXPECT_EQ(model.mode(), KIVOWHITEBOARDVIEW::WhiteboardModeFile);

    EXPECT_EQ(d->getWhiteboard(QString()), first);
    EXPECT_EQ(d->getWhiteboard(QStringLiteral("S2")), second);
    EXPECT_EQ(d->getWhiteboard(QStringLiteral("S4")), nullptr);
    EXPECT_EQ(d->getWhiteboard(quint64(13)), third);
    EXPECT_EQ(d->getWhiteboard(quint64(14)), nullptr);
    EXPECT_EQ(d->getWhiteboardCanvas(QStringLiteral("S2")), d->whiteboards.at(1).second.data());
    EXPECT_EQ(d->getWhiteboardCanvas(QString()), d->whiteboards.at(0).second.data());
    EXPECT_EQ(d->getWhiteboardCanvas(QStringLiteral("S4")), nullptr);
    EXPECT_EQ(d->getWhiteboardCanvasByWhiteboardId(13), d->whiteboards.at(2).second.data());
    EXPECT_EQ(d->whiteboardIds(), (QVector<quint64>{11, 12, 13}));
    EXPECT_EQ(d->getAllWhitebaord(), (QVector<KivoWhiteboard*>{first, second, third}));
    ASSERT_EQ(d->getWhiteboardCanvasList().size(), 3);
    EXPECT_EQ(d->getWhiteboardCanvasList().at(2), d->whiteboards.at(2).second.data());
}

TEST(WhiteboardModel, APlainWhiteboardReportsModeZeroAndStartsAtStepOne) {
    KivoWhiteboardModel model;
    KivoWhiteboardModelPrivate* d = KivoWhiteboardModelPrivate::get(&model);
    KivoWhiteboard* plain = addSheet(d, 5, QString(), 6400, 720);
    plain->mode = 0;
    plain->createTime = 77;
    EXPECT_EQ(model.mode(), KIVOWHITEBOARDVIEW::WhiteboardModeNormal);
    EXPECT_EQ(model.createTime(), 77u);
    EXPECT_EQ(plain->step, 1u);
    EXPECT_EQ(plain->scrollTimer->interval(), 50);
    EXPECT_TRUE(plain->scrollTimer->isSingleShot());
}

}  // namespace
