// Which courseware view a model gets: the dynamic slide view for a dynamic
// presentation, the spreadsheet view for a spreadsheet, the standard view
// for every other document and for a plain whiteboard; a given view is kept
// only for a model of its kind.
#include <gtest/gtest.h>

#include <QPointer>
#include <memory>

#include "support/courseware_models.h"
#include "view/courseware/dynamic_ppt/kivo_dynamic_ppt_view.h"
#include "view/courseware/kivo_courseware_view_factory.h"
#include "view/courseware/kivo_excel_courseware_view.h"
#include "view/courseware/standard/kivo_standard_course_view.h"

using namespace KIVOWHITEBOARDVIEW;
using courseware_testing::documentModel;
using courseware_testing::DocumentSpec;
using courseware_testing::plainModel;
using courseware_testing::Sheet;

namespace {

// The first argument is offset by the type, so 4 gives 104 and 8 gives 108: models of different
// types made in one test do not share a number.
std::unique_ptr<KivoWhiteboardModel> documentOfType(int type) {
    DocumentSpec spec;
    spec.docsType = type;
    if (type == 4) {
        spec.sheets = {Sheet{"S1", 1}, Sheet{"S2", 1}};
    }
    return documentModel(100 + type, spec);
}

enum class Kind { Standard, Spreadsheet, Slides };

// Tries the two special views first and falls back to Standard. A null view fails both casts and
// ends in the fallback, where the expectation reports it.
Kind kindOf(KivoCoursewareView* view) {
    if (qobject_cast<KivoDynamicPPTView*>(view)) {
        return Kind::Slides;
    }
    if (qobject_cast<KivoExcelCoursewareView*>(view)) {
        return Kind::Spreadsheet;
    }
    // EXPECT_ and not ASSERT_, because the fatal form returns without a value and cannot be used
    // in a function that returns one. A view of an unexpected class therefore fails the test but
    // is still answered as Standard.
    EXPECT_NE(qobject_cast<KivoStandardCourseView*>(view), nullptr);
    return Kind::Standard;
}

TEST(CoursewareViewFactory, EachDocumentTypeGetsItsView) {
    const struct {
        int type;
        Kind kind;
    } cases[] = {{512, Kind::Slides}, {4, Kind::Spreadsheet}, {1, Kind::Standard},
                 {2, Kind::Standard}, {8, Kind::Standard},    {16, Kind::Standard},
                 {32, Kind::Standard}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto model = documentOfType(c.type);
        // No given view and no parent, so the caller owns the result. The holder is declared after
        // the model and is destroyed before it.
        std::unique_ptr<KivoCoursewareView> view(
            KivoCoursewareViewFactory::courseViewFromModel(model.get(), nullptr, false));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(kindOf(view.get()), c.kind);
        EXPECT_EQ(view->model(), model.get());
        EXPECT_EQ(view->parent(), nullptr);
    }
    auto plain = plainModel(5, 3);
    std::unique_ptr<KivoCoursewareView> view(
        KivoCoursewareViewFactory::courseViewFromModel(plain.get(), nullptr, false));
    EXPECT_EQ(kindOf(view.get()), Kind::Standard);
    // The answer is null, yet the view passed in must survive: the holder still owns it and the
    // next line reads its model.
    EXPECT_EQ(KivoCoursewareViewFactory::courseViewFromModel(nullptr, view.get(), false), nullptr);
    EXPECT_EQ(view->model(), plain.get()) << "no model leaves a given view alone";
}

TEST(CoursewareViewFactory, ModelsCompareBySpreadsheetOrNot) {
    auto sheets = documentOfType(4);
    auto pdf = documentOfType(8);
    auto otherPdf = documentOfType(2);
    auto slides = documentOfType(512);
    auto plain = plainModel(5, 1);
    auto otherPlain = plainModel(6, 1);
    using F = KivoCoursewareViewFactory;
    EXPECT_FALSE(F::modelTypeCompare(sheets.get(), pdf.get()));
    EXPECT_TRUE(F::modelTypeCompare(pdf.get(), otherPdf.get()));
    EXPECT_TRUE(F::modelTypeCompare(pdf.get(), slides.get())) << "512 is not told apart";
    // Neither side is a spreadsheet, but a whiteboard without a document still differs from one
    // with a document.
    EXPECT_FALSE(F::modelTypeCompare(plain.get(), pdf.get()));
    EXPECT_TRUE(F::modelTypeCompare(plain.get(), otherPlain.get()));
    EXPECT_TRUE(F::modelTypeCompare(nullptr, nullptr));
    // Null matches only null, so the comparison has to cope with a missing model on one side.
    EXPECT_FALSE(F::modelTypeCompare(nullptr, plain.get()));
}

TEST(CoursewareViewFactory, AGivenViewIsKeptOnlyForAModelOfItsKind) {
    auto first = plainModel(5, 1);
    auto second = plainModel(6, 1);
    auto sheets = documentOfType(4);
    // Held as a raw pointer because the factory deletes this view further down; a unique_ptr here
    // would delete it a second time.
    KivoCoursewareView* view =
        KivoCoursewareViewFactory::courseViewFromModel(first.get(), nullptr, false);
    // Both models are plain, so the same object comes back, bound to the second model.
    EXPECT_EQ(KivoCoursewareViewFactory::courseViewFromModel(second.get(), view, false), view);
    EXPECT_EQ(view->model(), second.get());

    // QPointer turns null when its object is destroyed, which lets the test see the deletion
    // without touching freed memory.
    QPointer<KivoCoursewareView> old(view);
    std::unique_ptr<KivoCoursewareView> made(
        KivoCoursewareViewFactory::courseViewFromModel(sheets.get(), view, false));
    EXPECT_TRUE(old.isNull()) << "a view of another kind is deleted";
    EXPECT_EQ(kindOf(made.get()), Kind::Spreadsheet);
}

}  // namespace
