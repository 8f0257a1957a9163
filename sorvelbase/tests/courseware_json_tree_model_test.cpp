/*
 * Feeds hand-built JSON documents to the folder tree model and reads the result back through the
 * plain item-model interface. The helpers at the top build folder and file objects, bytes()
 * serialises them, and loadJson() takes those bytes and replaces the tree in one reset. In the
 * fixture tests a model tester listens to the same model, so each load is also checked for
 * consistent indexes and parents. The last test leaves the model out and works on the tree items
 * directly.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include "ui/in_room/cloud_disk/t_courseware_json_tree_model.h"

namespace {

// The type is written as a JSON number. The same digits given as text do not make a folder, which
// the test on keys of another type relies on.
constexpr int kFolder = 268435456;
constexpr int kIdRole = TCoursewareJsonTreeModel::kFolderIdRole;

// Writes no "enable" key, so a test that needs a disabled folder sets the key on the returned
// object. "list" is present even when empty.
QJsonObject folder(const QString& id, const QString& name, const QJsonArray& list = {}) {
    return QJsonObject{{"file_type", kFolder}, {"file_id", id}, {"file_name", name}, {"list", list}};
}

// Takes a list although it is a file, so that tests can put folders beneath it and check that the
// model does not descend into them.
QJsonObject file(const QString& id, const QString& name, const QJsonArray& list = {}) {
    return QJsonObject{{"file_type", 1}, {"file_id", id}, {"file_name", name}, {"list", list}};
}

QByteArray bytes(const QJsonObject& object) {
    return QJsonDocument(object).toJson();
}

// Reads direct children only, through index() and the default display role, so it shows what a
// view would get in column 0.
QStringList childNames(const QAbstractItemModel& model, const QModelIndex& parent) {
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names << model.index(row, 0, parent).data().toString();
    return names;
}

class CoursewareJsonTreeModelTest : public ::testing::Test {
  protected:
    TCoursewareJsonTreeModel model;
    // Declared after the model because it is built with the model's address and has to be
    // destroyed before it. In Fatal mode an inconsistency aborts the run at the signal that
    // exposed it, not at a later expectation.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(CoursewareJsonTreeModelTest, OnlyFoldersBecomeRowsInListOrderWithNameAndId) {
    // A folder under a file never shows, nor does the file.
    const QJsonObject top = folder("", "My drive",
                                   {folder("a", "A", {folder("a1", "A1")}),
                                    file("f", "notes.docx", {folder("hidden", "Hidden")}),
                                    folder("b", "B")});
    ASSERT_TRUE(model.loadJson(bytes(top)));

    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex root = model.index(0, 0);
    EXPECT_EQ(root.data().toString(), "My drive");
    EXPECT_EQ(root.data(kIdRole).toString(), "");
    EXPECT_EQ(childNames(model, root), (QStringList{"A", "B"}));

    // B is third in the JSON list but row 1 here: the skipped file leaves no gap in the row
    // numbers.
    const QModelIndex b = model.index(1, 0, root);
    EXPECT_EQ(b.data(Qt::DisplayRole).toString(), "B");
    EXPECT_EQ(b.data(Qt::EditRole).toString(), "B");
    EXPECT_EQ(b.data(kIdRole).toString(), "b");
    EXPECT_FALSE(b.data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(b.data(Qt::ToolTipRole).isValid());

    const QModelIndex a1 = model.index(0, 0, model.index(0, 0, root));
    EXPECT_EQ(a1.data(kIdRole).toString(), "a1");
    // Index equality covers row, column, internal pointer and model, so parent() has to rebuild
    // the very index that index() gave for the folder.
    EXPECT_EQ(model.parent(a1), model.index(0, 0, root));
    EXPECT_EQ(model.parent(b), root);
    EXPECT_FALSE(model.parent(root).isValid());
    EXPECT_EQ(model.rowCount(a1), 0);
}

TEST_F(CoursewareJsonTreeModelTest, ADisabledFolderIsNeitherSelectableNorEnabledItsChildrenFollowTheirOwnFlag) {
    QJsonObject locked = folder("a", "A", {folder("a1", "A1"), folder("a2", "A2")});
    locked["enable"] = false;
    QJsonObject lockedChild = folder("a2", "A2");
    lockedChild["enable"] = false;
    // JSON values are copied into the array, so lockedChild must have its flag before it goes in.
    // This list replaces the one given to folder() above, where a2 was still enabled.
    locked["list"] = QJsonArray{folder("a1", "A1"), lockedChild};
    ASSERT_TRUE(model.loadJson(bytes(folder("", "top", {locked, folder("b", "B")}))));

    const QModelIndex root = model.index(0, 0);
    const QModelIndex a = model.index(0, 0, root);
    // Masking with these two leaves other flags free to vary without failing the test.
    const Qt::ItemFlags usable = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    EXPECT_EQ(model.flags(root) & usable, usable) << "no \"enable\" key means enabled";
    EXPECT_EQ(model.flags(a) & usable, Qt::ItemFlags());
    // a1 has no flag of its own and stays usable although its parent a is disabled; a2 is disabled
    // by its own key.
    EXPECT_EQ(model.flags(model.index(0, 0, a)) & usable, usable);
    EXPECT_EQ(model.flags(model.index(1, 0, a)) & usable, Qt::ItemFlags());
    EXPECT_EQ(model.flags(model.index(1, 0, root)) & usable, usable);
    EXPECT_EQ(model.flags(QModelIndex()), Qt::ItemFlags());
}

TEST_F(CoursewareJsonTreeModelTest, KeysOfAnotherTypeTakeTheirDefaults) {
    // Only the file type is well formed here. The number as id and the array as name both read as
    // empty text, the text "no" counts as enabled, and the text given as list yields no children.
    const QJsonObject odd{{"file_type", kFolder}, {"file_id", 17},     {"file_name", QJsonArray{}},
                          {"enable", "no"},       {"list", "folders"}};
    const QJsonObject numberAsText{{"file_type", "268435456"}, {"file_id", "t"}};
    ASSERT_TRUE(model.loadJson(bytes(folder("", "top", {odd, numberAsText}))));

    const QModelIndex root = model.index(0, 0);
    ASSERT_EQ(model.rowCount(root), 1) << "a file type given as text is no folder";
    const QModelIndex row = model.index(0, 0, root);
    EXPECT_EQ(row.data().toString(), "");
    EXPECT_EQ(row.data(kIdRole).toString(), "");
    EXPECT_TRUE(model.flags(row) & Qt::ItemIsEnabled);
    EXPECT_EQ(model.rowCount(row), 0);
}

// The documents whose top value is no folder: one blank row without children.
TEST_F(CoursewareJsonTreeModelTest, AnArrayOrANonFolderTopGivesOneBlankRow) {
    const QByteArray documents[] = {
        QJsonDocument(QJsonArray{folder("a", "A")}).toJson(),
        bytes(file("f", "notes.docx", {folder("a", "A")})),
        "{}",
        "[]",
    };
    // One model takes all the documents in turn, so a row count of 1 each time also shows that a
    // load replaces the earlier row and does not add to it.
    for (const QByteArray& document : documents) {
        SCOPED_TRACE(document.toStdString());
        ASSERT_TRUE(model.loadJson(document));
        ASSERT_EQ(model.rowCount(), 1);
        const QModelIndex row = model.index(0, 0);
        EXPECT_EQ(row.data().toString(), "");
        EXPECT_EQ(row.data(kIdRole).toString(), "");
        EXPECT_EQ(model.rowCount(row), 0);
        EXPECT_TRUE(model.flags(row) & Qt::ItemIsSelectable);
    }
}

TEST_F(CoursewareJsonTreeModelTest, BytesThatAreNoJsonKeepTheTreeAndSendNoSignal) {
    ASSERT_TRUE(model.loadJson(bytes(folder("", "top", {folder("a", "A")}))));
    // Created after the first load, so that load is not counted. The signal comes at the start of
    // a reset; a count of zero therefore means bad bytes are rejected before the tree is touched.
    QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
    for (const QByteArray& bad : {QByteArray(), QByteArray("not json"), QByteArray("{\"list\": ["),
                                  QByteArray("\xff\xfe{}")}) {
        EXPECT_FALSE(model.loadJson(bad)) << bad.toStdString();
    }
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(childNames(model, model.index(0, 0)), QStringList{"A"});

    ASSERT_TRUE(model.loadJson(bytes(folder("", "next"))));
    EXPECT_EQ(resets.count(), 1) << "a load is one reset";
    EXPECT_EQ(model.index(0, 0).data().toString(), "next");
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0) << "the earlier tree is gone";
}

TEST_F(CoursewareJsonTreeModelTest, IndexesOutsideTheTreeAreInvalidAndTheHeaderIsKeyValue) {
    EXPECT_EQ(model.rowCount(), 0) << "an empty model has no rows";
    EXPECT_FALSE(model.index(0, 0).isValid());
    ASSERT_TRUE(model.loadJson(bytes(folder("", "top", {folder("a", "A")}))));
    const QModelIndex root = model.index(0, 0);
    EXPECT_FALSE(model.index(1, 0).isValid());
    EXPECT_FALSE(model.index(-1, 0).isValid());
    EXPECT_FALSE(model.index(0, 1).isValid());
    EXPECT_FALSE(model.index(1, 0, root).isValid());
    EXPECT_EQ(model.columnCount(root), 1);
    EXPECT_EQ(model.rowCount(root.sibling(0, 0)), 1);
    EXPECT_FALSE(model.data(QModelIndex()).isValid());

    // Two sections have a title while columnCount is 1: the header answers by section number and
    // does not check it against the columns.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "key");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "value");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "");
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

TEST(CoursewareJsonTreeItemTest, ChildrenAreOwnedAndKnowTheirRow) {
    TCoursewareJsonTreeItem root;
    auto* first = new TCoursewareJsonTreeItem(&root);
    auto* second = new TCoursewareJsonTreeItem(&root);
    root.appendChild(first);
    root.appendChild(second);
    // Each item got its parent in the constructor and was then appended, yet it counts once: two
    // items, count 2.
    EXPECT_EQ(root.childCount(), 2);
    EXPECT_EQ(root.child(1), second);
    EXPECT_EQ(root.child(2), nullptr);
    EXPECT_EQ(root.child(-1), nullptr);
    EXPECT_EQ(second->row(), 1);
    EXPECT_EQ(second->parent(), &root);
    // An item without a parent has no list to be found in and reports row 0.
    EXPECT_EQ(root.row(), 0);
    EXPECT_TRUE(root.enable());
}

}  // namespace
