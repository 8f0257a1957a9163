#include "common/wordings/han_spacing.h"

#include <gtest/gtest.h>

namespace {

using sorvel::wordings::fillHanSpaced;

struct Case {
    const char* text;
    QStringList args;
    const char* filled;
};

TEST(HanSpacingTest, ABlankStaysOnlyWhereHanMeetsSomethingElse) {
    const Case cases[] = {
        {"%1 正在共享 %2", {"Teacher", "屏幕"}, "Teacher 正在共享屏幕"},
        {"%1 正在共享 %2", {"Teacher", "Lesson3.pdf"}, "Teacher 正在共享 Lesson3.pdf"},
        {"%1 正在共享 %2", {"张三", "屏幕"}, "张三正在共享屏幕"},
        {"%1 正在共享 %2", {"张三", "Lesson3.pdf"}, "张三正在共享 Lesson3.pdf"},
        {"%1 正在分享 %2", {"Teacher 2", "白板 2"}, "Teacher 2 正在分享白板 2"},
        // A name's own blank is the name's.
        {"%1 正在共享 %2", {"张 三", "屏 幕"}, "张 三正在共享屏 幕"},
        {"%1 的共享已结束", {"屏幕"}, "屏幕的共享已结束"},
        {"%1 的共享已结束", {"白板 2"}, "白板 2 的共享已结束"},
        {"%1 的共享已结束", {""}, " 的共享已结束"},
        {"%1 的", {"屏幕"}, "屏幕的"},
        {"享 %1", {"屏幕"}, "享屏幕"},
        {"%1 共%2", {"屏幕", "x"}, "屏幕共x"},
        {" 屏幕 %1", {"x"}, " 屏幕 x"},
        // Other scripts keep every blank: Hangul is not Han, kana is not Han.
        {"%1 님이 %2을(를) 공유하고 있습니다", {"선생님", "화면"}, "선생님 님이 화면을(를) 공유하고 있습니다"},
        {"%1 is sharing %2", {"Ann", "Screen"}, "Ann is sharing Screen"},
        {"%1さんが%2を共有しています", {"先生", "画面"}, "先生さんが画面を共有しています"},
        // Arguments are not read for placeholders; a number past the
        // arguments and a lone percent stay as written.
        {"%1 正在共享 %2", {"%2", "屏幕"}, "%2 正在共享屏幕"},
        {"%1 %3 100%", {"屏幕"}, "屏幕 %3 100%"},
        {"%a%0 %1", {"屏幕"}, "%a%0 屏幕"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fillHanSpaced(QString::fromUtf8(c.text), c.args), QString::fromUtf8(c.filled))
            << c.text << " / " << c.args.join('|').toStdString();
    }
}

}  // namespace
