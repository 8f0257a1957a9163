// Which class type and role a class takes at a quick join, and the sentence
// that refuses the others, in the shipped Chinese texts.
#include <gtest/gtest.h>

#include "premeeting/kivo_join_choice.h"
#include "resources/demo_resources.h"
#include "wordings/kivo_wordings.h"

using kivo_halla_demo::KivoWordings;

namespace {

TEST(JoinChoiceTest, AClassRefusesTheTypeAndRoleItDoesNotTakeWithItsSentence) {
    kivo_halla_demo::initDemoResources();
    ASSERT_TRUE(kivo_halla_demo::installDemoTranslation(QStringLiteral("zh_CN")));
    struct Row {
        int chosenType;
        int role;
        int classType;
        const QString& sentence;
    };
    const QString none;
    const Row rows[] = {
        {1, 4, 5, KivoWordings::m_quick_join_class_is_large},
        {1, 2, 5, KivoWordings::m_quick_join_class_is_large},
        {5, 2, 1, KivoWordings::m_quick_join_class_is_small},
        {5, 1, 3, KivoWordings::m_quick_join_class_is_small},
        {5, 2, 4, KivoWordings::m_quick_join_class_is_small},
        {5, 4, 5, KivoWordings::m_quick_join_role_not_taken},
        {5, 2, 5, none},
        {5, 1, 5, none},
        {1, 4, 1, none},
        {1, 1, 3, none},
        // A class whose type nobody told takes any.
        {1, 4, 0, none},
        {5, 4, 0, none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.chosenType << " " << row.role << " " << row.classType);
        EXPECT_EQ(kivo_join_choice::refusal(row.chosenType, row.role, row.classType), row.sentence);
    }
    EXPECT_EQ(KivoWordings::m_quick_join_role_not_taken, QStringLiteral("该课堂没有助教，请选择其他角色"));
    EXPECT_EQ(KivoWordings::m_quick_join_class_is_small, QStringLiteral("这是小班课，请选择“小班课”后加入"));
}

}  // namespace
