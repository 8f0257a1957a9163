// The library's log statements reach the engine's log writer: one line each,
// in the library's pattern, at the engine level of their type, filtered by
// the category's level.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "log/kivo_whiteboard_log.h"
#include "platform/strata_engine/kivo_strata_fake.h"

using namespace KIVOWHITEBOARDVIEW;

namespace log_probe {

// A statement's level function: debug, info, warning, critical or fatal.
using Type = QDebug (Log::LogEngineQt::*)(const Log::KivoLoggingCategory&);
// These pointers to member functions let a table row or an argument choose the level function that
// write() calls.
constexpr Type kDebug = &Log::LogEngineQt::debug;
constexpr Type kInfo = &Log::LogEngineQt::info;
constexpr Type kWarning = &Log::LogEngineQt::warning;
constexpr Type kCritical = &Log::LogEngineQt::critical;
constexpr Type kFatal = &Log::LogEngineQt::fatal;

// One statement from a function of a known name.
void write(Type type, const Log::KivoLoggingCategory& category, const QString& message) {
    Log::LogEngineQt statement(__FILE__, 4242, Q_FUNC_INFO);
    (statement.*type)(category) << message;
}

}  // namespace log_probe

namespace {

using log_probe::Type;

// Each test gets its own temporary root and a reset engine fake, then reads the log file back from
// disk. m_folder must name the folder last given to setLogPath, because lines() looks there.
class WhiteboardLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kivo_strata_fake_reset();
        ASSERT_TRUE(m_root.isValid());
        // Neither logs nor whiteboard exists yet under the new root, so setLogPath has to create
        // both levels. The last test relies on this.
        m_folder = m_root.filePath(QStringLiteral("logs/whiteboard"));
        Log::LogEngineQt::initialize();
        Log::LogEngineQt::setLogPath(m_folder.toUtf8().constData());
    }

    // TearDown runs before the fixture's members are destroyed, so the fake is reset while the
    // temporary folder still exists.
    void TearDown() override { kivo_strata_fake_reset(); }

    // A file that can't be opened gives an empty list, the same as an empty log. A check that a
    // line is absent therefore also passes when no file was written. Skipping empty parts drops
    // the piece after the final newline.
    QStringList lines() const {
        QFile file(QDir(m_folder).filePath(QStringLiteral("kivowhiteboardviewlog.txt")));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The lines that carry `message`.
    QStringList linesWith(const QString& message) const {
        // This matches substrings, so a message must not be part of another one already in the
        // log.
        return lines().filter(message);
    }

    QTemporaryDir m_root;
    QString m_folder;
};

TEST_F(WhiteboardLogTest, ALineHasTheLibrarysPatternAndTheStatementsItems) {
    {
        // The inner block ends the statement's life before the log is read.
        Log::LogEngineQt statement(__FILE__, 77, "void log_probe::items(int)");
        statement.info(Log::WhiteboardService()) << "id:" << 42 << QStringLiteral("name") << true;
    }
    const QStringList written = lines();
    ASSERT_EQ(written.size(), 1) << written.join('\n').toStdString();
    // The function text "void log_probe::items(int)" is cut to log_probe::items, without return
    // type and parameters. QDebug puts spaces between the items and quotes the QString but not the
    // plain literal, hence id: 42 "name" true.
    const QRegularExpression pattern(QStringLiteral(
        R"(^\[\d\d:\d\d:\d\d\]\[WhiteboardService\]\[(\d+)\]\[log_probe::items\]\[77\]:id: 42 "name" true$)"));
    const QRegularExpressionMatch match = pattern.match(written.first());
    ASSERT_TRUE(match.hasMatch()) << written.first().toStdString();
    // toULongLong also gives 0 when the conversion fails, so this covers both a zero thread id and
    // one too large to read.
    EXPECT_NE(match.captured(1).toULongLong(), 0u);
}

TEST_F(WhiteboardLogTest, TheCategoryLevelDropsTypesBelowItAndTheEngineLevelFollowsTheType) {
    // In Qt's message type numbers debug is 0, warning 1, critical 2, fatal 3 and info 4. A level
    // of 2 thus drops debug and warning but keeps info, as the rows below expect, although info is
    // the milder type.
    const Log::KivoLoggingCategory levelTwo{QStringLiteral("LevelTwo"), 2};
    struct Case {
        Type type;
        const Log::KivoLoggingCategory* category;
        bool written;
        int engineLevel;  // 1 error, 2 warning, 3 information
    } const cases[] = {
        {log_probe::kDebug, &Log::Canvas(), true, 3},
        {log_probe::kInfo, &Log::Canvas(), true, 3},
        {log_probe::kWarning, &Log::Canvas(), true, 2},
        {log_probe::kCritical, &Log::Canvas(), true, 1},
        {log_probe::kFatal, &Log::Canvas(), true, 1},
        {log_probe::kDebug, &levelTwo, false, 0},
        {log_probe::kWarning, &levelTwo, false, 0},
        {log_probe::kCritical, &levelTwo, true, 1},
        {log_probe::kFatal, &levelTwo, true, 1},
        {log_probe::kInfo, &levelTwo, true, 3},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The closing "-end" keeps one index from matching as the start of a longer one: "case-1"
        // would also be found in "case-10".
        const QString message = QStringLiteral("case-%1-end").arg(index++);
        log_probe::write(c.type, *c.category, message);
        SCOPED_TRACE(message.toStdString());
        const QByteArray needle = message.toUtf8();
        const QStringList found = linesWith(message);
        // A dropped statement must be missing from the file and from the fake's count. The
        // continue skips the checks below, which need a line to look at.
        if (!c.written) {
            EXPECT_TRUE(found.isEmpty());
            EXPECT_EQ(kivo_strata_fake_api_log_count(0, needle.constData()), 0);
            continue;
        }
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(found.first().contains(QStringLiteral("[%1]").arg(c.category->name)));
        EXPECT_EQ(kivo_strata_fake_api_log_count(c.engineLevel, needle.constData()), 1);
    }
}

TEST_F(WhiteboardLogTest, EveryCategoryOfTheLibraryWritesUnderItsOwnName) {
    // Categories and names are paired by index and the loop runs over names, so a new category
    // goes into both lists at the same position.
    const Log::KivoLoggingCategory* categories[] = {
        &Log::Logger(),           &Log::Canvas(),       &Log::Course(),
        &Log::DynamicPPTView(),   &Log::Engine(),       &Log::DocService(),
        &Log::WhiteboardService(), &Log::WhiteboardManager(), &Log::FileManager(),
        &Log::WhiteboardModel(),  &Log::FileModel(),    &Log::WhiteboardView(),
        &Log::DocsView()};
    const QStringList names = {"Logger",           "Canvas",          "Course",
                               "DynamicPPTView",   "Engine",          "DocService",
                               "WhiteboardService", "WhiteboardManager", "FileManager",
                               "WhiteboardModel",  "FileModel",       "WhiteboardView",
                               "DocsView"};
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(categories[i]->name, names[i]);
        EXPECT_EQ(categories[i]->level, 0);
        log_probe::write(log_probe::kDebug, *categories[i], QStringLiteral("named-%1").arg(i));
        // Searching right after each write matters: "named-1" is looked up before "named-10"
        // exists, so exactly one line is found.
        const QStringList found = linesWith(QStringLiteral("named-%1").arg(i));
        ASSERT_EQ(found.size(), 1) << names[i].toStdString();
        EXPECT_TRUE(found.first().contains("[" + names[i] + "]"));
    }
}

TEST_F(WhiteboardLogTest, StatementsOfOtherThreadsCarryTheirThreadAndTheFunctionAbbreviated) {
    std::unique_ptr<QThread> thread(QThread::create(
        [] { log_probe::write(log_probe::kWarning, Log::DocService(), QStringLiteral("from-worker")); }));
    thread->start();
    // Waiting for the thread to end makes sure its line has been written before the log is read.
    ASSERT_TRUE(thread->wait(30000));
    log_probe::write(log_probe::kWarning, Log::DocService(), QStringLiteral("from-main"));
    const QStringList worker = linesWith(QStringLiteral("from-worker"));
    const QStringList main = linesWith(QStringLiteral("from-main"));
    ASSERT_EQ(worker.size(), 1);
    ASSERT_EQ(main.size(), 1);
    // The pattern is anchored only at the start and stops at the colon, so the message is left
    // open. Its one group captures the thread id, which must differ between the two lines.
    const QRegularExpression fields(QStringLiteral(R"(^\[[^\]]+\]\[DocService\]\[(\d+)\]\[log_probe::write\]\[4242\]:)"));
    const QRegularExpressionMatch fromWorker = fields.match(worker.first());
    const QRegularExpressionMatch fromMain = fields.match(main.first());
    ASSERT_TRUE(fromWorker.hasMatch()) << worker.first().toStdString();
    ASSERT_TRUE(fromMain.hasMatch()) << main.first().toStdString();
    EXPECT_NE(fromWorker.captured(1), fromMain.captured(1));
}

TEST_F(WhiteboardLogTest, SetLogPathCreatesAMissingFolderAndHandsAnExistingOneOnAsItIs) {
    // SetUp has already made the call under test, so this checks its result, and index 0 below
    // asks for the arguments of that first call.
    EXPECT_TRUE(QDir(m_folder).exists());
    char args[1024] = {};
    ASSERT_GE(kivo_strata_fake_call_args("kivo_api_logger_set_folder", 0, args, sizeof args), 0);
    EXPECT_TRUE(QByteArray(args).endsWith(",3,524288]")) << args;

    const QString existing = m_root.filePath(QStringLiteral("existing"));
    ASSERT_TRUE(QDir().mkpath(existing));
    // This file stands for content already in the folder; it must still be there after setLogPath,
    // which shows that an existing folder isn't emptied.
    QFile keep(QDir(existing).filePath(QStringLiteral("keep.txt")));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    Log::LogEngineQt::setLogPath(existing.toUtf8().constData());
    // Without this, linesWith would go on reading the first folder and miss the new line.
    m_folder = existing;
    log_probe::write(log_probe::kInfo, Log::Engine(), QStringLiteral("moved-here"));
    EXPECT_EQ(linesWith(QStringLiteral("moved-here")).size(), 1);
    EXPECT_TRUE(keep.exists());
}

}  // namespace
