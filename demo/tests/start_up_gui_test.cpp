/*
 * Drives the demo's start-up from two ends: what a person sees after KivoEntry::onInit, and what
 * readSettingsFile accepts before its values are used. The start-up tests hand onInit a result
 * code directly, then inspect the error message, login dialog, tips and spinner reached through
 * the entry. The settings tests write real files with chosen permissions into a temporary folder,
 * because the reader judges a file's mode as well as its content.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QErrorMessage>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/kivo_entry.h"
#include "premeeting/kivo_pre_meeting_mgr.h"
#include "settings/kivo_settings_file.h"
#include "testing/qt_wait.h"
#include "widgets/kivo_spinner.h"
#include "widgets/kivo_tip_item.h"
#include "windows/kivo_login_dialog.h"

namespace {

// Searches the whole widget tree below the window by object name; the cast then drops a namesake
// of another type. With no tip up, the list is empty.
QStringList tipsOver(QWidget* window) {
    QStringList texts;
    for (QWidget* child : window->findChildren<QWidget*>("SvTipItem")) {
        if (auto* tip = dynamic_cast<KivoTipItem*>(child))
            texts << tip->tip();
    }
    return texts;
}

// The code passed to onInit alone selects the failure path, so no real initialisation has to fail.
TEST(StartUpTest, AFailedStartShowsTheErrorAndNoLoginDialog) {
    KivoEntry entry;
    entry.onInit(kivo_halla::kKivoHallaErrorGeneral);
    ASSERT_NE(entry.errorMessage(), nullptr);
    EXPECT_TRUE(entry.errorMessage()->isVisible());
    EXPECT_EQ(entry.preMeetingMgr()->loginDialog(), nullptr);
}

// click() runs its handlers before it returns, so the tip, link and spinner are checked at once
// without waiting. A null spinner also passes, since none may have been made.
TEST(StartUpTest, WithoutTheFacadesServicesTheLoginSaysSoAndStopsSpinning) {
    KivoEntry entry;
    entry.onInit(kivo_halla::kKivoHallaSuccess);
    KivoLoginDialog* dialog = entry.preMeetingMgr()->loginDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->loginLink()->click();
    EXPECT_TRUE(tipsOver(dialog).contains(QString::fromUtf8(ErrorTips::kServiceError)));
    EXPECT_TRUE(dialog->loginLink()->isEnabled());
    kivo_halla_demo::KivoSpinner* spinner = entry.preMeetingMgr()->spinner();
    EXPECT_TRUE(spinner == nullptr || !spinner->isSpinning());
}

class SettingsFileTest : public ::testing::Test {
  protected:
    // The counter gives each call its own file, so one test can hold many. Permissions are set
    // last and explicitly, so the mode under test doesn't depend on the process's umask.
    QString write(const QByteArray& text, QFile::Permissions permissions) {
        const QString path = folder.filePath(QStringLiteral("settings-%1.json").arg(++count));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        file.setPermissions(permissions);
        return path;
    }

    QTemporaryDir folder;
    int count = 0;
    // The accepted mode; a case adds one bit to it, such as ReadGroup, to be refused for that bit
    // alone.
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
};

TEST_F(SettingsFileTest, AnOwnerOnlyFileOfKnownKeysIsReadAndAnythingElseRefused) {
    // The settings name this file by path, but the results below carry its text.
    const QString ca = write("-----BEGIN CERTIFICATE-----\n", owner);
    // Origins are expected back exactly as written, with or without the trailing slash. Plain HTTP
    // passes for feedback_base here, while docs_preference_url is refused with it below.
    const QByteArray good = "{\"schedule_base\":\"https://127.0.0.1:9/\",\"token_base\":"
                            "\"https://127.0.0.1:8\",\"feedback_base\":\"http://127.0.0.1:7\","
                            "\"server_base\":\"https://127.0.0.1:6/\",\"app_id\":1000002,"
                            "\"secret\":\"" + QByteArray(64, 'a') + "\",\"ca_file\":\"" +
                            ca.toUtf8() + "\",\"data_centre\":{\"api_url\":\"https://127.0.0.1:5/\"},"
                            "\"docs_preference_url\":\"https://127.0.0.1:4/doc_init/{appid}\"}";
    kivo_halla::KivoSettingsFile read;
    QString error;
    ASSERT_TRUE(kivo_halla::readSettingsFile(write(good, owner), &read, &error)) << error.toStdString();
    EXPECT_EQ(read.deployment.scheduleBase, "https://127.0.0.1:9/");
    EXPECT_EQ(read.deployment.tokenBase, "https://127.0.0.1:8");
    EXPECT_EQ(read.deployment.feedbackBase, "http://127.0.0.1:7");
    EXPECT_EQ(read.serverBase, "https://127.0.0.1:6/");
    EXPECT_EQ(read.deployment.appId, 1000002u);
    EXPECT_EQ(read.deployment.secret, QString(64, 'a'));
    EXPECT_EQ(read.deployment.extraCaFile, ca);
    // The data centre gets its hosts and the same authorities.
    EXPECT_EQ(read.dataCentreBuiltins,
              "{\"api_url\":\"https://127.0.0.1:5/\",\"root_ca\":\"-----BEGIN CERTIFICATE-----\\n\"}");
    // So does the document library, its preference address kept as written.
    EXPECT_EQ(read.docsPreferenceUrl, "https://127.0.0.1:4/doc_init/{appid}");
    EXPECT_EQ(read.docsRootCertificate, "-----BEGIN CERTIFICATE-----\n");

    struct Case {
        const char* name;
        QString path;
    };
    // Kept in a variable so the loop can check that no error message repeats the secret.
    const QString secretText = QStringLiteral("0123456789abcdef0123456789abcdeX");
    // Apart from the two permission cases, the written files are owner-only, so their content must
    // cause the refusal.
    const Case refused[] = {
        {"missing", folder.filePath("none.json")},
        {"a folder", folder.path()},
        {"readable by the group", write("{}", owner | QFile::ReadGroup)},
        {"writable by others", write("{}", owner | QFile::WriteOther)},
        {"not JSON", write("{", owner)},
        {"an array", write("[]", owner)},
        {"a bad origin", write("{\"token_base\":\"ftp://h\"}", owner)},
        {"a number as origin", write("{\"schedule_base\":5}", owner)},
        {"a bad app ID", write("{\"app_id\":-1}", owner)},
        {"a bad secret", write("{\"secret\":\"" + secretText.toUtf8() + "\"}", owner)},
        {"a missing CA file", write("{\"ca_file\":\"/nonexistent/ca.pem\"}", owner)},
        {"data-centre hosts not an object", write("{\"data_centre\":\"h\"}", owner)},
        {"a plain-HTTP preference", write("{\"docs_preference_url\":\"http://127.0.0.1:4/p\"}", owner)},
        {"a preference without a host", write("{\"docs_preference_url\":\"https:///p\"}", owner)},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // Fresh for each case: after a refusal its schedule base must still equal the default.
        kivo_halla::KivoSettingsFile untouched;
        QString message;
        EXPECT_FALSE(kivo_halla::readSettingsFile(c.path, &untouched, &message));
        EXPECT_FALSE(message.isEmpty());
        EXPECT_FALSE(message.contains(secretText));
        EXPECT_EQ(untouched.deployment.scheduleBase, kivo_halla::KivoDeploymentSettings().scheduleBase);
    }
}

}  // namespace
