// Save-as paths on a real temporary folder: free names build on the last
// try, a folder listing flattens folder before content, and server names
// never leave the chosen folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "managers/in_room/ui/cloud_disk/t_courseware_save_as_paths.h"
#include "support/qt_print.h"

using sorvel::inroom::mgr::explanJson;
using sorvel::inroom::mgr::isInsideFolder;
using sorvel::inroom::mgr::localNameComponent;
using sorvel::inroom::mgr::resetFileName;

namespace {

// Creates an empty file so that its name counts as taken. The helper returns void because
// ASSERT_TRUE needs that, and a failure leaves this helper only, not the calling test.
void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(CoursewareSaveAsPathsTest, AFreeFileNameKeepsEveryEarlierNumber) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath("a.txt");
    EXPECT_EQ(resetFileName(a, false), a) << "free at once";
    touch(a);
    EXPECT_EQ(resetFileName(a, false), dir.filePath("a(1).txt"));
    touch(dir.filePath("a(1).txt"));
    EXPECT_EQ(resetFileName(a, false), dir.filePath("a(1)(2).txt"));
    // The number goes before the last extension, every earlier part kept;
    // no suffix, none added; a name that is all extension keeps it whole; a
    // folder of the name counts as taken.
    touch(dir.filePath("report.final.pdf"));
    EXPECT_EQ(resetFileName(dir.filePath("report.final.pdf"), false),
              dir.filePath("report.final(1).pdf"));
    touch(dir.filePath("report.final(1).pdf"));
    EXPECT_EQ(resetFileName(dir.filePath("report.final.pdf"), false),
              dir.filePath("report.final(1)(2).pdf"));
    touch(dir.filePath(".notes"));
    EXPECT_EQ(resetFileName(dir.filePath(".notes"), false), dir.filePath(".notes(1)"));
    // No file called "notes" exists, only a folder, and the file name is still moved on to
    // notes(1).
    ASSERT_TRUE(QDir(dir.path()).mkdir("notes"));
    EXPECT_EQ(resetFileName(dir.filePath("notes"), false), dir.filePath("notes(1)"));
    // A path a copy is still downloading to is taken, though nothing is there.
    const QString b = dir.filePath("b.pdf");
    // The third argument lists paths to treat as taken. With b.pdf and b(1).pdf both in it, two
    // tries fail and the third name, b(1)(2).pdf, is returned although the disk holds none of
    // them.
    EXPECT_EQ(resetFileName(b, false, {b, dir.filePath("b(1).pdf")}),
              dir.filePath("b(1)(2).pdf"));
}

TEST(CoursewareSaveAsPathsTest, AFreeFolderNameBuildsOnTheLastTry) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder is passed with its trailing separator. A free name comes back unchanged, but once
    // a number is needed the separator is dropped, since the number has to follow "Docs" directly.
    const QString docs = dir.filePath("Docs") + "/";
    EXPECT_EQ(resetFileName(docs, true), docs) << "free: the trailing separator stays";
    ASSERT_TRUE(QDir(dir.path()).mkdir("Docs"));
    EXPECT_EQ(resetFileName(docs, true), dir.filePath("Docs(1)"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("Docs(1)"));
    EXPECT_EQ(resetFileName(docs, true), dir.filePath("Docs(1)(2)"));
}

// The walk goes depth first: a folder's row comes before the rows of its list, and its cleaned
// name becomes part of their paths. The folder ".." turns into "_", so its file lands in /Docs/_/
// and not above /Docs.
TEST(CoursewareSaveAsPathsTest, AListingFlattensFolderBeforeContentAndNamesOneComponentEach) {
    const QJsonArray tree = QJsonDocument::fromJson(R"([
        {"file_type": 268435456, "file_name": "Sub", "list": [
            {"file_type": 8, "file_name": "in.pdf", "kivodocs_file_id": "d2", "creator_id": "u1"},
            {"file_type": 268435456, "file_name": "Empty", "list": []}]},
        {"file_type": 32, "file_name": "../evil.txt", "kivodocs_file_id": "d3", "creator_id": 7},
        {"file_type": 268435456, "file_name": "..", "list": [
            {"file_name": "a/b\\c.txt", "kivodocs_file_id": "d4"}]}
    ])")
                                .array();
    QList<QJsonObject> out;
    explanJson(tree, out, "/Docs/");
    // Missing values and values that are not strings both print as empty here, which is why the
    // numeric creator_id 7 leaves the last column blank.
    auto row = [](const QJsonObject& o) {
        return QStringList({o.value("type").toString(), o.value("path").toString(),
                            o.value("docs_id").toString(), o.value("creator_id").toString()})
            .join('|');
    };
    QStringList rows;
    for (const QJsonObject& o : out)
        rows << row(o);
    EXPECT_EQ(rows,
              QStringList({"1|/Docs/Sub||", "0|/Docs/Sub/in.pdf|d2|u1", "1|/Docs/Sub/Empty||",
                           "0|/Docs/.._evil.txt|d3|", "1|/Docs/_||", "0|/Docs/_/a_b_c.txt|d4|"}));
    // The joined rows cannot tell an absent key from an empty one, so the keys of a folder row are
    // checked on their own: it carries no docs_id or creator_id at all.
    EXPECT_EQ(out.at(0).keys(), QStringList({"path", "type"}));
}

TEST(CoursewareSaveAsPathsTest, ServerNamesStayOneComponentInsideTheFolder) {
    // Slash, backslash and the null character each become "_" in place, while an empty name, "."
    // and ".." are replaced whole. "..." has no special meaning in a path and stays.
    const struct {
        QString name;
        QString component;
    } rows[] = {{"a.txt", "a.txt"},
                {"", "_"},
                {".", "_"},
                {"..", "_"},
                {"../x", ".._x"},
                {"a\\b", "a_b"},
                {QString("n") + QChar(0) + "l", "n_l"},
                {"...", "..."}};
    for (const auto& r : rows)
        EXPECT_EQ(localNameComponent(r.name), r.component) << r.name.toStdString();

    EXPECT_TRUE(isInsideFolder("/tmp/out", "/tmp/out/a.txt"));
    // The path is resolved before the comparison, so a ".." that stays within the folder is
    // accepted and one that climbs out is not.
    EXPECT_TRUE(isInsideFolder("/tmp/out/", "/tmp/out/sub/../a.txt"));
    EXPECT_FALSE(isInsideFolder("/tmp/out", "/tmp/out/../evil.txt"));
    // "/tmp/outer" begins with the same characters as "/tmp/out"; the match has to end at a
    // separator.
    EXPECT_FALSE(isInsideFolder("/tmp/out", "/tmp/outer/a.txt"));
    // The folder is not inside itself, however it is spelled.
    EXPECT_FALSE(isInsideFolder("/tmp/out", "/tmp/out/"));
    EXPECT_FALSE(isInsideFolder("/tmp/out", "/tmp/out/."));
    // The root already ends in a separator, so adding another before comparing would wrongly shut
    // out "/a.txt".
    EXPECT_TRUE(isInsideFolder("/", "/a.txt"));
    EXPECT_FALSE(isInsideFolder("/", "/"));
}

}  // namespace
