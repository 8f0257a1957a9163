// The feedback page of the local services speaks the demo client's language,
// end to end: a demo client in each of the five languages opens the feedback
// window from its settings window, and the page it loads is the one in its
// language (the services tell which one they served), saved as a picture,
// its close button drawn as its icon.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <ostream>
#include <string>

#include "fixtures/local_services_calls.h"
#include "fixtures/lone_host.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

struct Language {
    const char* client;  // the client's language
    const char* page;    // the page's language tag
};

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.client;
}

// The languages the services served the feedback page in, oldest first.
QStringList servedLanguages(kivo::testing::FakeService& services) {
    QStringList languages;
    const QJsonArray bodies = local_services::call(services, QJsonObject{{"cmd", "schedule.bodies"}})
                                  .value("bodies")
                                  .toArray();
    for (const QJsonValue& body : bodies) {
        const QJsonObject record = body.toObject();
        if (record.value("path").toString() == QLatin1String("/feedback/halla/index.html"))
            languages << record.value("language").toString();
    }
    return languages;
}

class FeedbackLanguageEndToEnd : public ::testing::TestWithParam<Language> {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_lone.start({}, GetParam().client)); }
    void TearDown() override { m_lone.stop(); }

    demo_test::LoneHost m_lone;
};

TEST_P(FeedbackLanguageEndToEnd, ThePageIsInTheClientsLanguage) {
    demo_test::ScriptedUser& host = *m_lone.host;
    ASSERT_TRUE(m_lone.waitInRoom()) << m_lone.report();
    host.process->WriteLine("feedback");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.value("feedback_shot").isEmpty(); },
                                        kDeadlineMs))
        << m_lone.report();
    EXPECT_EQ(servedLanguages(*m_lone.services), QStringList{GetParam().page}) << m_lone.report();
    // Its close button is drawn as its icon, not as a dark box.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.value("feedback_close").isEmpty(); },
                                        kDeadlineMs))
        << m_lone.report();
    EXPECT_LT(host.value("feedback_close").toInt(), 25) << m_lone.report();
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         FeedbackLanguageEndToEnd,
                         ::testing::Values(Language{"zh_CN", "zh-CN"}, Language{"zh_TW", "zh-TW"},
                                           Language{"en", "en"}, Language{"ja", "ja"},
                                           Language{"ko", "ko"}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.client);
                         });

}  // namespace
