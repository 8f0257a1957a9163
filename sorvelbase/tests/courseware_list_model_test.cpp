// The cloud-disk list model and its sort order: the free folder name with
// plain and pattern-character brackets, the row values and summaries, the
// signals views rely on (progress keeps rows, an open editor survives), and
// the proxy's folder-first orders.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTableView>

#include "common/wordings/kivo_wordings.h"
#include "support/scoped_wordings.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_proxy_model.h"

namespace {

using Model = TCoursewareListModel;

// Returns a handle that shares the document with whoever holds a copy, so a test can change a
// document after adding it and the model sees the change. The type is a plain int, cast here.
// Unless a test sets more, a document is neither uploaded nor cached.
DocumentModel document(const QString& id, const QString& title, int type = kDocumentTypePdf,
                       unsigned long long size = 0, unsigned long long time = 0) {
    DocumentModel doc(new KivoDocumentModelQt);
    doc->setId(id);
    doc->setTitle(title);
    doc->setOriginalFileType(KivoHallaDCDocumentType(type));
    doc->setFileSize(size);
    doc->setDate(time);
    return doc;
}

// Opens a bare line edit and never fills it from the model. A data change therefore cannot
// overwrite typed text, and the editor test measures only whether the editor itself stays open.
class LineEditDelegate : public QStyledItemDelegate {
  public:
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return new QLineEdit(parent);
    }
    void setEditorData(QWidget*, const QModelIndex&) const override {}
};

// Both parts are UTF-8, and the right one may be empty.
struct Brackets {
    const char* left;
    const char* right;
};

class FreeFolderName : public ::testing::TestWithParam<Brackets> {
  protected:
    void SetUp() override {
        // The wordings are static and shared by the whole process, so they are kept here and put
        // back in TearDown(), which runs even when an assertion fails. The order of this list is
        // the order of the indexes used there.
        saved = QStringList{KivoWordings::m_file_folder_create_prefix,
                            KivoWordings::m_file_folder_create_left_brackets,
                            KivoWordings::m_file_folder_create_right_brackets};
        KivoWordings::m_file_folder_create_prefix = QStringLiteral("P");
        KivoWordings::m_file_folder_create_left_brackets = QString::fromUtf8(GetParam().left);
        KivoWordings::m_file_folder_create_right_brackets = QString::fromUtf8(GetParam().right);
    }
    void TearDown() override {
        KivoWordings::m_file_folder_create_prefix = saved[0];
        KivoWordings::m_file_folder_create_left_brackets = saved[1];
        KivoWordings::m_file_folder_create_right_brackets = saved[2];
    }
    // "P", "P1" → "P", "P" + L + "1" + R.
    QString name(const QString& shortName) const {
        if (shortName == "P")
            return shortName;
        // mid(1) drops the one-letter prefix, so with round brackets "P10" becomes "P(10)", and
        // with the pair "-" and "" it becomes "P-10". The cases below can thus be written once for
        // every bracket style.
        return "P" + QString::fromUtf8(GetParam().left) + shortName.mid(1) +
               QString::fromUtf8(GetParam().right);
    }
    QStringList saved;
};

TEST_P(FreeFolderName, ProposesTheFirstFreeNumber) {
    // The rule is the lowest free name, with the bare prefix before number 1: "P" and "P2" give
    // "P1", and "P1" alone gives "P". The two long cases go past 9 to show that numbers count by
    // value, where sorting as text would put 10 before 2.
    const struct {
        QStringList titles;
        QString expected;
    } cases[] = {
        {{}, "P"},
        {{"P"}, "P1"},
        {{"P", "P1"}, "P2"},
        {{"P", "P2"}, "P1"},
        {{"P", "P1", "P3"}, "P2"},
        {{"P1"}, "P"},
        {{"P3", "P", "P1"}, "P2"},
        {{"P", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10"}, "P11"},
        {{"P", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P11"}, "P10"},
        // A file and a folder of one name take it once.
        {{"P", "P", "P1"}, "P2"},
    };
    for (const auto& c : cases) {
        Model model;
        QVector<DocumentModel> docs;
        int id = 0;
        for (const QString& title : c.titles) {
            ++id;
            // Odd ids become folders and even ones PDFs. In the case "P", "P1" the second title
            // belongs to a file, and the answer is still "P2", so files take names as well as
            // folders do.
            docs << document(QString::number(id), name(title),
                             id % 2 ? kDocumentTypeFolder : kDocumentTypePdf);
        }
        // Near misses that must not take a number: one starts with the prefix but has no bracket,
        // the other does not start with it. With no further titles the answer is still the bare
        // prefix.
        docs << document("other", "Px1") << document("other2", "Q");
        model.addDocuments(docs);
        EXPECT_EQ(model.nameForCreateDir(), name(c.expected)) << c.titles.join(",").toStdString();
    }
}

// Square and round brackets have a meaning in regular expressions and must be matched as plain
// characters: read as a pattern, "P(1)" matches the text "P1" and not itself. The full-width pair
// lies outside ASCII, and the last pair has no closing part.
INSTANTIATE_TEST_SUITE_P(Brackets,
                         FreeFolderName,
                         ::testing::Values(Brackets{"[", "]"}, Brackets{"(", ")"},
                                           Brackets{"（", "）"}, Brackets{"-", ""}));

TEST(CoursewareListModel, EmptyModelAndOutOfRangeIndexes) {
    Model model;
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 7);
    const Model::SelectionInfo info = model.selectionInfo();
    EXPECT_EQ(info.count, 0);
    // With nothing selected, statements about all items and about none hold together, so allCached
    // and noneCached are both true. Code that enables an action by one of these flags has to look
    // at the count as well.
    EXPECT_TRUE(info.noFolder && info.allFolders && info.allCached && info.noneCached);
    EXPECT_FALSE(info.multiple || info.anyNotUploaded || info.anyNotCached || info.anyCaching);

    // Null handles are skipped, alone or in a batch: four entries are offered here and one row
    // results.
    model.addDocument(DocumentModel());
    model.addDocuments({DocumentModel(), document("1", "a.pdf"), DocumentModel()});
    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex outside = model.index(0, 2).sibling(0, 2);
    // Row 1 is one past the single row, so index() gives an invalid index and data() answers with
    // an empty value.
    EXPECT_FALSE(model.data(model.index(1, 2)).isValid());
    EXPECT_TRUE(model.query(QModelIndex()).isNull());
    EXPECT_TRUE(model.query(QStringLiteral("nope")).isNull());
    EXPECT_FALSE(model.getIndexByID("nope", Model::kTitleColumn).isValid());
    EXPECT_EQ(model.indexSelectionInfo(QModelIndex()).count, 0);
    // An invalid index is ignored; the only row stays unchecked.
    model.toggleSelection(QModelIndex());
    EXPECT_TRUE(model.checkedIds().isEmpty());
    EXPECT_TRUE(outside.isValid());
}

TEST(CoursewareListModel, RowValuesIconsAndHeader) {
    // The header check below expects the English "Name", so the language is fixed for the length
    // of this test.
    const sorvel_test::ScopedWordings english("en");
    Model model;
    DocumentModel dynamic = document("d", "anim.pptx", kDocumentTypeDocument, 2048, 1000);
    // The original type stays that of a document; this flag alone gives the row the presentation
    // icon, which the comparison of rows 2 and 4 checks.
    dynamic->setDynamicPpt(true);
    DocumentModel folder = document("f", "Docs", kDocumentTypeFolder);
    folder->setDocsStatus(kDocsStatusCaching);
    folder->setLastErrorMsg(kErrorMsgFileTooLarge);
    folder->setProgress(0.25f);
    // The rows follow the order of adding, and the checks below go by number: 0 odd, 1 plain, 2
    // the dynamic presentation, 3 the folder, 4 the slides.
    model.addDocuments({document("x", "odd", kDocumentTypeDynamicPresentation),
                        document("o", "plain", kDocumentTypeOther), dynamic, folder,
                        document("p", "slides", kDocumentTypePresentation)});

    // The title column hands over one struct with all that is needed to draw the cell, wrapped in
    // a QVariant, and this unwraps it.
    const auto info = [&](int row) {
        return model.data(model.index(row, Model::kTitleColumn)).value<Model::TitleInfo>();
    };
    EXPECT_STREQ(QMetaType::typeName(qMetaTypeId<Model::TitleInfo>()),
                 "TCoursewareListModel::TitleInfo");
    // Type 64 has no icon of its own; a dynamic presentation shows type 1's.
    EXPECT_EQ(info(0).icon.cacheKey(), info(1).icon.cacheKey());
    // Icons cannot be compared by content, so the cache key stands in for them: copies of one icon
    // share it.
    EXPECT_EQ(info(2).icon.cacheKey(), info(4).icon.cacheKey());
    EXPECT_NE(info(3).icon.cacheKey(), info(1).icon.cacheKey());
    EXPECT_TRUE(info(3).isFolder);
    EXPECT_EQ(info(3).docsStatus, kDocsStatusCaching);
    EXPECT_EQ(info(3).lastError, kErrorMsgFileTooLarge);
    EXPECT_FLOAT_EQ(info(3).uploadProgress, 0.25f);
    EXPECT_EQ(info(3).title, "Docs");

    EXPECT_EQ(model.data(model.index(2, Model::kIdColumn)).toString(), "d");
    EXPECT_EQ(model.data(model.index(2, Model::kRawSizeColumn)).toUInt(), 2048u);
    // The size exists twice: as a number of bytes in the raw column and as formatted text here.
    // getFormatInfo() gives the size text first and the time text second.
    EXPECT_EQ(model.data(model.index(2, Model::kSizeColumn)).toString(), dynamic->getFormatInfo().first);
    EXPECT_EQ(model.data(model.index(2, Model::kModifyTimeColumn)).toString(),
              dynamic->getFormatInfo().second);
    EXPECT_EQ(model.data(model.index(2, 0), Qt::ToolTipRole).toString(), "anim.pptx");
    // These roles answer in whichever column is asked, here 0 and 5, so a caller can use any index
    // of the row.
    EXPECT_EQ(model.data(model.index(2, 0), Model::kUploadTimeRole).toULongLong(), 1000u);
    EXPECT_EQ(model.data(model.index(3, 5), Model::kFileTypeRole).toInt(), kDocumentTypeFolder);
    // Only the check column has a check state. A valid value in another column would make a
    // standard delegate draw a box there too.
    EXPECT_FALSE(model.data(model.index(2, Model::kTitleColumn), Qt::CheckStateRole).isValid());
    EXPECT_EQ(model.data(model.index(2, Model::kCheckColumn), Qt::CheckStateRole).toInt(), Qt::Unchecked);

    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
    EXPECT_EQ(model.headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
              KivoWordings::m_file_header_modification_time);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
    EXPECT_FALSE(model.headerData(2, Qt::Vertical, Qt::DisplayRole).isValid());

    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    // Takes away only the user's means to tick a box, by dropping the flag from the check column.
    model.enableCheck(false);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable);
}

TEST(CoursewareListModel, ChecksSummaries) {
    Model model;
    DocumentModel cached = document("c", "c.pdf");
    cached->setCached(true);
    cached->setUploaded(true);
    DocumentModel caching = document("k", "k.pdf");
    caching->setDocsStatus(kDocsStatusCaching);
    caching->setUploaded(true);
    model.addDocuments({document("f", "F", kDocumentTypeFolder), cached, caching});
    QSignalSpy checks(&model, &Model::checkStateChanged);

    // A toggle applies to the row, whichever column the index has: column 4 checks c and column 0
    // checks k.
    model.toggleSelection(model.index(1, 4));
    model.toggleSelection(model.index(2, 0));
    EXPECT_EQ(checks.count(), 2);
    EXPECT_EQ(model.checkedIds(), QStringList({"c", "k"}));
    Model::SelectionInfo info = model.selectionInfo();
    EXPECT_EQ(info.count, 2);
    // One file is cached and the other still caching, so the pair is neither all cached nor none
    // cached. Both are uploaded and neither is a folder.
    EXPECT_TRUE(info.noFolder && info.multiple && info.anyNotCached && info.anyCaching);
    EXPECT_FALSE(info.allFolders || info.anyNotUploaded || info.allCached || info.noneCached);
    ASSERT_EQ(info.items.size(), 2);
    EXPECT_EQ(info.items[1], qMakePair(QStringLiteral("k"), QStringLiteral("k.pdf")));

    // The second toggle of c unchecks it. What remains is k, and a file that is still caching does
    // not count as cached.
    model.toggleSelection(model.index(1, 2));
    EXPECT_EQ(checks.count(), 3);
    EXPECT_EQ(model.checkedIds(), QStringList({"k"}));
    EXPECT_FALSE(model.selectionInfo().multiple);
    EXPECT_TRUE(model.selectionInfo().noneCached);

    // Checking everything sends one signal for the whole list, not one per row: the count goes
    // from 3 to 4 while three rows end up checked.
    model.changeAllCheckState(true);
    EXPECT_EQ(checks.count(), 4);
    EXPECT_EQ(model.checkedModels().size(), 3);
    info = model.selectionInfo();
    EXPECT_FALSE(info.noFolder || info.allFolders);
    EXPECT_TRUE(info.anyNotUploaded);

    // Describes the row of the index alone: all three rows are checked at this point, yet the
    // count is 1. Unlike selectionInfo() it leaves the list of id and title pairs empty.
    const Model::SelectionInfo one = model.indexSelectionInfo(model.index(0, 3));
    EXPECT_EQ(one.count, 1);
    EXPECT_TRUE(one.allFolders && one.anyNotUploaded && one.noneCached);
    EXPECT_FALSE(one.noFolder || one.multiple || one.allCached);
    EXPECT_TRUE(one.items.isEmpty());
    EXPECT_TRUE(model.indexSelectionInfo(model.index(1, 3)).allCached);

    // A refresh of the list leaves nothing checked.
    model.clear();
    // This document was checked before clear(). The same object comes back unchecked, so a check
    // does not outlive the row.
    model.addDocuments({cached});
    EXPECT_TRUE(model.checkedIds().isEmpty());
    EXPECT_EQ(model.getIndexByTitle("c.pdf", Model::kTitleColumn), model.index(0, 2));
}

TEST(CoursewareListModel, RenameOnlyAsksAndProgressKeepsRowsAndEditor) {
    Model model;
    DocumentModel doc = document("1", "notes.docx", kDocumentTypeDocument);
    model.addDocuments({document("0", "a.pdf"), doc});
    QSignalSpy renames(&model, &Model::renameRequest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // Returning true tells the view that the edit was taken, but the model only passes the typed
    // name on in the second signal argument. The document keeps its title until whoever handles
    // the request changes it.
    EXPECT_TRUE(model.setData(model.index(1, 2), QStringLiteral("typed.docx"), Qt::EditRole));
    ASSERT_EQ(renames.count(), 1);
    EXPECT_EQ(renames[0][1].toString(), "typed.docx");
    EXPECT_EQ(doc->title(), "notes.docx");

    // A view resets its editors on a model reset, and the typed name is lost.
    QTableView view;
    LineEditDelegate delegate;
    view.setItemDelegate(&delegate);
    view.setModel(&model);
    view.edit(model.index(1, 2));
    // A QPointer becomes null when its widget is deleted, so the later checks cannot follow a
    // dangling pointer if the editor goes away.
    QPointer<QLineEdit> editor = view.findChild<QLineEdit*>();
    ASSERT_FALSE(editor.isNull());
    editor->setText(QStringLiteral("typed"));

    // The model holds this same document, so the new progress needs no setter on the model; the
    // refresh after it is what tells the views to read again.
    doc->setProgress(0.5f);
    model.refreshAfterDocumentsUpdateInternal();
    model.toggleSelection(model.index(0, 1));
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 2);
    // The refresh reports one change from the first cell to the last, here both rows and all seven
    // columns. The second change comes from the toggle, and the rename request adds none.
    EXPECT_EQ(changes[0][0].toModelIndex(), model.index(0, 0));
    EXPECT_EQ(changes[0][1].toModelIndex(), model.index(1, 6));
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->text(), "typed");

    // Adding does reset the model, once per call: two documents in one batch raise the count by
    // one. Adding a list one by one would reset the views for each entry.
    model.addDocument(document("2", "b.pdf"));
    EXPECT_EQ(resets.count(), 1);
    model.addDocuments({document("3", "c.pdf"), document("4", "d.pdf")});
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model.rowCount(), 5);
}

TEST(CoursewareListProxyModel, EachColumnSortsBothWaysWithFoldersFirst) {
    Model model;
    // Added in mixed order, so that no expected order below matches the order of the source rows.
    // The times are all different, and the folders have no size, which leaves their time to decide
    // when sorting by size.
    model.addDocuments({document("big", "Big.pdf", kDocumentTypePdf, 5'000'000'000ull, 30),
                        document("oldDir", "b folder", kDocumentTypeFolder, 0, 10),
                        document("small", "file10.pdf", kDocumentTypePdf, 10, 50),
                        document("newDir", "A folder", kDocumentTypeFolder, 0, 40),
                        document("mid", "file2.png", kDocumentTypeImage, 4000, 20)});
    TCoursewareListProxyModel proxy;
    proxy.setSourceModel(&model);
    // Reads the ids through the proxy, so they come in the order a view would show.
    const auto order = [&] {
        QStringList ids;
        for (int row = 0; row < proxy.rowCount(); ++row)
            ids << proxy.data(proxy.index(row, Model::kIdColumn)).toString();
        return ids;
    };
    // Folders stay on top in both directions and only the order inside each group turns round. The
    // base proxy sorts descending by swapping the two sides of the comparison, so the comparison
    // has to take the direction into account to keep folders first. By name, file2 comes before
    // file10 when ascending, as 2 is less than 10.
    const struct {
        int column;
        Qt::SortOrder order;
        QStringList ids;
    } cases[] = {
        // Names: case aside, numbers by their value.
        {Model::kTitleColumn, Qt::AscendingOrder, {"newDir", "oldDir", "big", "mid", "small"}},
        {Model::kTitleColumn, Qt::DescendingOrder, {"oldDir", "newDir", "small", "mid", "big"}},
        // Sizes: folders newest first, files smallest first.
        {Model::kSizeColumn, Qt::AscendingOrder, {"newDir", "oldDir", "small", "mid", "big"}},
        {Model::kSizeColumn, Qt::DescendingOrder, {"oldDir", "newDir", "big", "mid", "small"}},
        {Model::kModifyTimeColumn, Qt::AscendingOrder, {"oldDir", "newDir", "mid", "big", "small"}},
        {Model::kModifyTimeColumn, Qt::DescendingOrder, {"newDir", "oldDir", "small", "big", "mid"}},
    };
    // One proxy runs through all the cases, so each sort has to replace the column and direction
    // of the one before, including the step where only the direction changes.
    for (const auto& c : cases) {
        proxy.sort(c.column, c.order);
        EXPECT_EQ(order(), c.ids) << c.column << " " << c.order;
    }
}

}  // namespace
