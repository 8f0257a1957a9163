// A whiteboard model's lookups over its pairs: sheets by name, canvases
// beside their whiteboards, sums of aspect ratios, validity while engine IDs
// are missing, and the mode its first whiteboard was built with.
#include <gtest/gtest.h>

#include <QTimer>

#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "model/whiteboard/kivo_whiteboard_model_p.h"
#include "support/courseware_models.h"

namespace {

using KIVOWHITEBOARDVIEW::KivoWhiteboard;
using KIVOWHITEBOARDVIEW::KivoWhiteboardModel;
using KIVOWHITEBOARDVIEW::KivoWhiteboardModelPrivate;

// Every lookup on a model without whiteboards has to return 0, empty or null, since there is no
// first entry to read from.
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
    // A new model expects something other than 0 whiteboards, so holding none is not yet valid.
    // Once the expected count is 0, the empty model matches it.
    EXPECT_FALSE(d->whiteboardIsValid());
    d->expectedCount = 0;
    EXPECT_TRUE(d->whiteboardIsValid());
}

TEST(WhiteboardModel, ASpreadsheetFindsItsSheetsAndSumsTheirAspects) {
    courseware_testing::DocumentSpec spec;
    spec.docsType = 4;
    spec.sheets = {{"S1"}, {"S2"}, {"S3"}};
    // The sheets get consecutive IDs from the given one on: 11, 12 and 13.
    const auto model = courseware_testing::documentModel(11, spec);
    KivoWhiteboardModelPrivate* d = KivoWhiteboardModelPrivate::get(model.get());
    QVector<KivoWhiteboard*> sheets = d->getAllWhitebaord();
    ASSERT_EQ(sheets.size(), 3);

    d->expectedCount = 4;
    EXPECT_FALSE(d->whiteboardIsValid()) << "three of four sheets";
    // The count now matches, so only the ID decides: 0 stands for an engine ID that has not
    // arrived. It is set back to 13 because the lookups by ID below rely on it.
    d->expectedCount = 3;
    sheets[2]->id = 0;
    EXPECT_FALSE(d->whiteboardIsValid()) << "the third has no engine ID yet";
    sheets[2]->id = 13;
    EXPECT_TRUE(d->whiteboardIsValid());

    // Both axes are added up over the three sheets: 48 is three times 16 and 27 is three times 9.
    EXPECT_EQ(model->aspectWidth(), 48u);
    EXPECT_EQ(model->aspectHeight(), 27u);
    EXPECT_EQ(model->id(), 11u);
    EXPECT_EQ(model->name(), sheets[0]->name);
    EXPECT_EQ(model->mode(), KIVOWHITEBOARDVIEW::WhiteboardModeFile);

    // An empty name means the first sheet, while a name that is not found gives null and does not
    // fall back to the first.
    EXPECT_EQ(d->getWhiteboard(QString()), sheets[0]);
    EXPECT_EQ(d->getWhiteboard(QStringLiteral("S2")), sheets[1]);
    EXPECT_EQ(d->getWhiteboard(QStringLiteral("S4")), nullptr);
    // The cast selects the lookup by engine ID over the one by sheet name.
    EXPECT_EQ(d->getWhiteboard(quint64(13)), sheets[2]);
    EXPECT_EQ(d->getWhiteboard(quint64(14)), nullptr);
    // Each pair holds a whiteboard and its canvas. Comparing with the pair at the same index shows
    // that a lookup does not return the canvas of a neighbouring sheet.
    EXPECT_EQ(d->getWhiteboardCanvas(QStringLiteral("S2")), d->whiteboards.at(1).second.data());
    EXPECT_EQ(d->getWhiteboardCanvas(QString()), d->whiteboards.at(0).second.data());
    EXPECT_EQ(d->getWhiteboardCanvas(QStringLiteral("S4")), nullptr);
    EXPECT_EQ(d->getWhiteboardCanvasByWhiteboardId(13), d->whiteboards.at(2).second.data());
    EXPECT_EQ(d->getWhiteboardCanvasByWhiteboardId(14), nullptr);
    EXPECT_EQ(d->whiteboardIds(), (QVector<quint64>{11, 12, 13}));
    ASSERT_EQ(d->getWhiteboardCanvasList().size(), 3);
    EXPECT_EQ(d->getWhiteboardCanvasList().at(2), d->whiteboards.at(2).second.data());
}

TEST(WhiteboardModel, APlainWhiteboardReportsModeZeroAndStartsAtStepOne) {
    const auto model = courseware_testing::plainModel(5, 3);
    KivoWhiteboard* plain = KivoWhiteboardModelPrivate::get(model.get())->getWhiteboard(QString());
    plain->createTime = 77;
    EXPECT_EQ(model->mode(), KIVOWHITEBOARDVIEW::WhiteboardModeNormal);
    EXPECT_EQ(model->createTime(), 77u);
    // Steps count from 1, so a whiteboard that has not been touched is already at step 1 and not
    // at 0.
    EXPECT_EQ(plain->step, 1u);
    // The timer collects a burst of scrolls for 50 ms. It has to be single-shot, or it would go on
    // firing after the burst was sent.
    EXPECT_EQ(plain->scrollTimer->interval(), 50);
    EXPECT_TRUE(plain->scrollTimer->isSingleShot());
}

}  // namespace
