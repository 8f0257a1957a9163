// The screen rows of the settings built from real screens: a virtual X
// server with two screens (without RandR, so Qt's xcb platform reports one
// screen per X screen, named ":display.screen"). This program runs itself
// on that display as the child that builds the rows and prints them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QStringListModel>

#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"
#include "support/qt_print.h"
#include "support/settings_fixture.h"
#include "testing/child_process.h"
#include "testing/virtual_x_server.h"

using kivo::testing::ChildProcess;
using kivo::testing::SteadyNowMs;
using kivo::testing::VirtualXServer;

namespace {

// The parent sets this for the child only, and the test looks at whether it is set, not at its
// value.
constexpr char kChildVariable[] = "KIVO_SCREEN_ROWS_CHILD";
constexpr char kRowPrefix[] = "screen row: ";
constexpr char kModePrefix[] = "screen mode: ";

std::string ownProgram() {
    char path[4096];
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // failed call gives an empty string, which the test refuses before it starts a child.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// Lines the program writes until it ends (or 60 s pass).
std::vector<std::string> linesUntilEnd(ChildProcess* process) {
    std::vector<std::string> lines;
    // One deadline covers the whole output, not one line: after 45 s of reading, the next ReadLine
    // may wait at most 15000 ms.
    const int64_t deadline = SteadyNowMs() + 60000;
    std::string line;
    while (SteadyNowMs() < deadline &&
           process->ReadLine(&line, static_cast<int>(deadline - SteadyNowMs())))
        lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class SettingsModelScreensTest : public sorvel_test::SettingsFixture {
  protected:
    // The child's side: the rows of the screens this process sees.
    void printRows() {
        // A failed ASSERT leaves only printRows, but it marks the child's test as failed, so the
        // parent misses the PASSED line and shows the child's output.
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        KivoWordings::translate();
        auto model = makeModel();
        model->onUpdateScreenNamesRequest();
        KivoSettingsModelPrivate* d = model->findChild<KivoSettingsModelPrivate*>();
        for (const QString& row : d->screenListModel()->stringList())
            printf("%s%s\n", kRowPrefix, row.toUtf8().constData());
        printf("%s%d\n", kModePrefix, model->isMultiScreenSelected() ? 1 : 0);
        fflush(stdout);
    }
};

TEST_F(SettingsModelScreensTest, RowsNameThePrimaryScreenFirstThenTheOther) {
    // Parent and child run this same body. Without this branch the child would start a server and
    // a child of its own, and so on.
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        printRows();
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed: no display with two screens to build the rows from";

    const VirtualXServer server({"1280x800x24", "1024x768x24"}, {"RANDR"});
    ASSERT_TRUE(server.started()) << server.error();
    const std::string& display = server.display();

    // The child translates too, so the expected rows and the printed ones are built from the same
    // words.
    KivoWordings::translate();
    const std::string program = ownProgram();
    ASSERT_FALSE(program.empty());
    struct Case {
        const char* defaultScreen;  // the primary one
        const char* otherScreen;
    };
    // The second case makes screen 1 the default, so the test tells "primary first" apart from
    // "lowest number first".
    for (const Case& c : {Case{".0", ".1"}, Case{".1", ".0"}}) {
        SCOPED_TRACE(c.defaultScreen);
        const QString primary = QString::fromStdString(display) + c.defaultScreen;
        const QString other = QString::fromStdString(display) + c.otherScreen;
        // env sets the variables for the child alone and leaves this process's environment as it
        // was. The filter keeps the child to this fixture's test.
        ChildProcess child("/usr/bin/env",
                           {std::string(kChildVariable) + "=1", "QT_QPA_PLATFORM=xcb",
                            "DISPLAY=" + primary.toStdString(), program,
                            "--gtest_filter=SettingsModelScreensTest.*"});
        ASSERT_TRUE(child.started()) << child.error();
        const std::vector<std::string> lines = linesUntilEnd(&child);
        const std::string output = joined(lines);
        // This needs exactly one test to have run and passed. A filter that matched nothing, or a
        // failed check in the child, stops here with the full output.
        ASSERT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;

        QStringList rows;
        QString mode;
        // The child's gtest lines come through the same output, so only prefixed lines count, with
        // the prefix cut off.
        for (const std::string& line : lines) {
            const QString text = QString::fromStdString(line);
            if (text.startsWith(kRowPrefix))
                rows << text.mid(int(strlen(kRowPrefix)));
            else if (text.startsWith(kModePrefix))
                mode = text.mid(int(strlen(kModePrefix)));
        }
        // With display ":5" and the case ".1", the first row holds ":5.1" in brackets and the
        // second ":5.1 / :5.0".
        EXPECT_EQ(rows,
                  QStringList({QStringLiteral("%1(%2)").arg(KivoWordings::m_screen_single, primary),
                               QStringLiteral("%1(%2 / %3)")
                                   .arg(KivoWordings::m_screen_double, primary, other)}));
        EXPECT_EQ(mode, "1") << "two screens found: the two-screen mode is chosen";
    }
}

}  // namespace
