// The text-table generator refuses every table the build must not accept.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/qt_print.h"

namespace {

struct GeneratorRun {
    int exitCode = -1;
    QString errors;
    QString output;
};

class WordingsGeneratorTest : public ::testing::Test {
  protected:
    QString writeTable(const QByteArray& rows) {
        const QString path = m_dir.filePath(QStringLiteral("table%1.tsv").arg(m_files++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rows);
        return path;
    }

    GeneratorRun generate(const QString& table, const QStringList& options) {
        QProcess process;
        process.start(KIVO_PYTHON, QStringList{KIVO_WORDINGS_GENERATOR, table} + options);
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
                QString::fromUtf8(process.readAllStandardOutput()).trimmed()};
    }

    QString digestOf(const QByteArray& rows) {
        return generate(writeTable(rows), {"--print-digest"}).output;
    }

    GeneratorRun check(const QByteArray& rows, int count, const QString& digest) {
        return generate(writeTable(rows),
                        {"--count", QString::number(count), "--digest", digest, "--header",
                         m_dir.filePath("out.h"), "--source", m_dir.filePath("out.cpp"),
                         "--translation", m_dir.filePath("out.ts")});
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

const QByteArray kGood = "I\tMe\nabout_us\tAbout us\nleave_p\t%1 left %2\n";

TEST_F(WordingsGeneratorTest, AcceptsThePinnedTableAndWritesEveryOutput) {
    const GeneratorRun run = check(kGood, 3, digestOf(kGood));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile header(m_dir.filePath("out.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QByteArray text = header.readAll();
    EXPECT_LT(text.indexOf("m_I;"), text.indexOf("m_about_us;"));
    EXPECT_LT(text.indexOf("m_about_us;"), text.indexOf("m_leave_p;"));
    QFile translation(m_dir.filePath("out.ts"));
    ASSERT_TRUE(translation.open(QIODevice::ReadOnly));
    EXPECT_TRUE(translation.readAll().contains("<source>leave_p</source>"));
}

TEST_F(WordingsGeneratorTest, RefusesEveryBrokenTable) {
    const QString digest = digestOf(kGood);
    struct Case {
        const char* name;
        QByteArray rows;
        int count;
        const char* message;
    };
    const Case cases[] = {
        {"duplicate", "I\tMe\nabout_us\tAbout us\nI\tMe again\n", 3, "duplicate key 'I'"},
        {"missing", "I\tMe\nabout_us\tAbout us\n", 3, "a key is missing"},
        {"added", kGood + "extra\tExtra\n", 3, "a key was added"},
        {"reordered", "about_us\tAbout us\nI\tMe\nleave_p\t%1 left %2\n", 3, "key order differs"},
        {"renamed", "I\tMe\nabout_ux\tAbout us\nleave_p\t%1 left %2\n", 3, "key order differs"},
        {"bad key", "I\tMe\nabout-us\tAbout us\nleave_p\t%1 left %2\n", 3, "[A-Za-z0-9_]"},
        {"empty text", "I\tMe\nabout_us\t \nleave_p\t%1 left %2\n", 3, "empty text"},
        {"no tab", "I\tMe\nabout_us\nleave_p\t%1 left %2\n", 3, "key<TAB>text"},
        {"_p without %1", "I\tMe\nabout_us\tAbout us\nleave_p\t%2 left\n", 3, "has no %1"},
        {"gap", "I\tMe\nabout_us\tAbout %1 %3\nleave_p\t%1 left %2\n", 3, "gap: %1, %3"},
    };
    for (const Case& c : cases) {
        const GeneratorRun run = check(c.rows, c.count, digest);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.errors.contains(c.message)) << c.name << ": " << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(m_dir.filePath("out.h"))) << c.name;
    }
}

}  // namespace
