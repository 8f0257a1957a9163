// The text-table generator refuses every table the build must not accept.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/qt_print.h"

namespace {

// What one run left behind. The -1 stands until a real exit code is stored.
struct GeneratorRun {
    int exitCode = -1;
    QString errors;
    QString output;
};

class WordingsGeneratorTest : public ::testing::Test {
  protected:
    // Numbers the files so that each table has its own path. The file is closed, and so written
    // out, when the function returns, before the generator starts.
    QString writeTable(const QByteArray& rows) {
        const QString path = m_dir.filePath(QStringLiteral("table%1.tsv").arg(m_files++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rows);
        return path;
    }

    // Waits up to 30 seconds for the process to end. The output is trimmed because a printed
    // digest ends in a line break and is passed on as an argument.
    GeneratorRun generate(const QString& table, const QStringList& options) {
        QProcess process;
        process.start(KIVO_PYTHON, QStringList{KIVO_WORDINGS_GENERATOR, table} + options);
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
                QString::fromUtf8(process.readAllStandardOutput()).trimmed()};
    }

    // Takes the digest from the generator itself. The tests thus pin how it is compared, not how
    // it is computed.
    QString digestOf(const QByteArray& rows) {
        return generate(writeTable(rows), {"--print-digest"}).output;
    }

    // The count and the digest are what the build pins. They are given apart from the rows, so a
    // case can pair a changed table with the pins of the good one. All output goes to the test's
    // own directory.
    GeneratorRun check(const QByteArray& rows, int count, const QString& digest) {
        return generate(writeTable(rows),
                        {"--count", QString::number(count), "--digest", digest, "--header",
                         m_dir.filePath("out.h"), "--source", m_dir.filePath("out.cpp"),
                         "--translation-dir", m_dir.path()});
    }

    // Made anew for each test and removed with it.
    QTemporaryDir m_dir;
    int m_files = 0;
};

// Rows: key, en, zh_CN, zh_TW, ja, ko.
const QByteArray kMe = "I\tMe\t我\t我\t自分\t나\n";
const QByteArray kAbout = "about_us\tAbout us\t关于我们\t關於我們\t概要\t정보\n";
const QByteArray kLeave =
    "leave_p\t%1 left %2\t%1离开了%2\t%1離開了%2\t%1が%2を退出\t%1님이 %2에서 나감\n";
const QByteArray kGood = kMe + kAbout + kLeave;

// Gives an empty array if the file cannot be opened; the searches in it then find nothing and the
// checks fail.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(WordingsGeneratorTest, AcceptsThePinnedTableAndWritesEveryOutput) {
    const GeneratorRun run = check(kGood, 3, digestOf(kGood));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QByteArray header = readFile(m_dir.filePath("out.h"));
    // The members follow the order of the table. The semicolon ends the name, so a longer one with
    // the same beginning does not match.
    EXPECT_LT(header.indexOf("m_I;"), header.indexOf("m_about_us;"));
    EXPECT_LT(header.indexOf("m_about_us;"), header.indexOf("m_leave_p;"));
    // One file per language, each with its own column under the key.
    const struct {
        const char* language;
        const char* text;
    } expected[] = {{"en", "About us"},
                    {"zh_CN", "关于我们"},
                    {"zh_TW", "關於我們"},
                    {"ja", "概要"},
                    {"ko", "정보"}};
    for (const auto& e : expected) {
        const QString ts = QString::fromUtf8(
            readFile(m_dir.filePath(QStringLiteral("sorvel_%1.ts").arg(e.language))));
        EXPECT_TRUE(ts.contains(QStringLiteral("language=\"%1\"").arg(e.language))) << e.language;
        EXPECT_TRUE(ts.contains("<name>sorvel</name>")) << e.language;
        // The source text is the key, not the English wording. The line break and the eight spaces
        // are part of the match, so a change in the indentation fails too.
        EXPECT_TRUE(ts.contains(QStringLiteral("<source>about_us</source>\n        "
                                               "<translation>%1</translation>")
                                    .arg(QString::fromUtf8(e.text))))
            << e.language;
    }
}

TEST_F(WordingsGeneratorTest, RefusesEveryBrokenTable) {
    // The digest of the good table serves every case. A table with the right count but other keys
    // or another order is caught by it alone.
    const QString digest = digestOf(kGood);
    struct Case {
        const char* name;
        QByteArray rows;
        int count;
        const char* message;
    };
    // Each table has one fault, and its count is chosen so that the fault meant is the one
    // reported. "duplicate" passes 4 for its four rows, so the count agrees and the repeated key
    // is named. "missing" has two rows and "added" four against a count of 3. In "gap" every
    // language has %1 and %3, so they agree with each other and only the absent %2 is wrong.
    const Case cases[] = {
        {"duplicate", kGood + kMe, 4, ":4: duplicate key 'I'"},
        {"missing", kMe + kAbout, 3, "a key is missing"},
        {"added", kGood + "extra\tExtra\t额外\t額外\t追加\t추가\n", 3, "a key was added"},
        {"reordered", kAbout + kMe + kLeave, 3, "key order differs"},
        {"renamed", kMe + "about_ux\tAbout us\t关于我们\t關於我們\t概要\t정보\n" + kLeave, 3,
         "key order differs"},
        {"bad key", kMe + "about-us\tAbout us\t关于我们\t關於我們\t概要\t정보\n" + kLeave, 3,
         ":2: key 'about-us' is not made of [A-Za-z0-9_]"},
        {"no tab", kMe + "about_us\n" + kLeave, 3, ":2: expected 'key<TAB>en<TAB>zh_CN"},
        {"English only", kMe + "about_us\tAbout us\n" + kLeave, 3,
         ":2: key 'about_us' has no zh_CN text"},
        {"no Korean", kMe + "about_us\tAbout us\t关于我们\t關於我們\t概要\n" + kLeave, 3,
         ":2: key 'about_us' has no ko text"},
        {"extra column", kMe + "about_us\tAbout us\t关于我们\t關於我們\t概要\t정보\t?\n" + kLeave,
         3, ":2: key 'about_us' has 7 columns, 6 expected"},
        {"empty English", kMe + "about_us\t \t关于我们\t關於我們\t概要\t정보\n" + kLeave, 3,
         ":2: key 'about_us' has an empty en text"},
        {"empty Japanese", kMe + "about_us\tAbout us\t关于我们\t關於我們\t\t정보\n" + kLeave, 3,
         ":2: key 'about_us' has an empty ja text"},
        {"_p without %1", kMe + kAbout + "leave_p\t%2 left\t%2离开\t%2離開\t%2退出\t%2 나감\n", 3,
         ":3: key 'leave_p' ends in _p but its en text has no %1"},
        {"_p without %1 in one language",
         kMe + kAbout + "leave_p\t%1 left\t%1离开\t%1離開\t%1退出\t나감\n", 3,
         ":3: key 'leave_p' ends in _p but its ko text has no %1"},
        {"gap", kMe + "about_us\tAbout %1 %3\t关于%1%3\t關於%1%3\t%1%3\t%1%3\n" + kLeave, 3,
         ":2: key 'about_us' has placeholders with a gap: %1, %3"},
        {"a language lacks one",
         kMe + kAbout +
             "leave_p\t%1 left %2\t%1离开了\t%1離開了%2\t%1が%2を退出\t%1님이 %2에서 나감\n",
         3, ":3: key 'leave_p': the zh_CN text has placeholders %1, the English text %1, %2"},
        {"a language adds one",
         kMe + "about_us\tAbout us\t关于我们\t關於我們%1\t概要\t정보\n" + kLeave, 3,
         ":2: key 'about_us': the zh_TW text has placeholders %1, the English text none"},
        {"a language renumbers",
         kMe + kAbout +
             "leave_p\t%1 left %2\t%1离开了%2\t%1離開了%2\t%1が%3を退出\t%1님이 %2에서 나감\n",
         3, ":3: key 'leave_p': the ja text has placeholders %1, %3, the English text %1, %2"},
    };
    for (const Case& c : cases) {
        const GeneratorRun run = check(c.rows, c.count, digest);
        // Python also ends with 1 on an uncaught exception, so the code alone proves little; the
        // message below shows the table was refused for the right reason.
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.message)))
            << c.name << ": " << run.errors.toStdString();
        // A refused table leaves no output at all, not even the first files. The cases share one
        // directory, so a file written by one would show up in those after it.
        EXPECT_FALSE(QFile::exists(m_dir.filePath("out.h"))) << c.name;
        EXPECT_FALSE(QFile::exists(m_dir.filePath("sorvel_en.ts"))) << c.name;
    }
}

}  // namespace
