/*
 * Tests the document model's fields, derived texts and parsing, then the tree of nodes that holds
 * such models. The model tests read back what setters or parseFrom left behind. DocumentTreeTest
 * builds the same small tree in its constructor, so a test may cut it up without touching the next
 * one. Both halves take models from makeDocument and makeFolder. The tree tests that count log
 * lines clear the capture first, because building the tree logs too.
 */
#include <gtest/gtest.h>

#include <QDebug>

#include "common/models/document_model.h"
#include "common/models/document_model_p.h"
#include "common/models/document_node.h"
#include "support/log_capture.h"

// GoogleTest finds this overload by argument lookup, so it has to sit in QString's own namespace,
// the global one, and not in the unnamed namespace below. It makes a failed comparison print
// readable text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The id doubles as the title, which the toString test relies on when it expects title:f1. The
// default type makes a plain file; only makeFolder gives a node that a recursive query enters.
DocumentModel makeDocument(const QString& id, KivoHallaDCDocumentType type = kDocumentTypePdf) {
    DocumentModel document(new KivoDocumentModelQt(nullptr));
    document->setId(id);
    document->setTitle(id);
    document->setOriginalFileType(type);
    return document;
}

DocumentModel makeFolder(const QString& id) {
    return makeDocument(id, kDocumentTypeFolder);
}

// Case does not matter in an extension, and several extensions share one kind: jpeg, png and bmp
// all give 16 and the text "jpg". An extension not in the known set gives kind 0, an empty text
// and load type 64.
TEST(DocumentModelTest, KindFromExtensionAndLoadType) {
    struct Case {
        const char* extension;
        int kind;
        const char* kindText;
        int loadType;
    };
    // Extensions go in without their dot: ".pdf" counts as unknown, just as "mp4" and the empty
    // string do.
    const Case cases[] = {
        {"ppt", 1, "ppt", 8},   {"PPTX", 1, "ppt", 8}, {"xls", 4, "xls", 8},  {"xlsx", 4, "xls", 8},
        {"doc", 2, "doc", 8},   {"Docx", 2, "doc", 8}, {"pdf", 8, "pdf", 8},  {"jpg", 16, "jpg", 8},
        {"jpeg", 16, "jpg", 8}, {"png", 16, "jpg", 8}, {"bmp", 16, "jpg", 8}, {"txt", 32, "txt", 8},
        {"mp4", 0, "", 64},     {"", 0, "", 64},       {".pdf", 0, "", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        KivoDocumentModelQt model(nullptr);
        model.setOriginalFileType(QString(c.extension));
        EXPECT_EQ(model.originalFileType(), c.kind);
        EXPECT_EQ(model.originalFileTypeString(), c.kindText);
        EXPECT_EQ(model.loadFileType(), c.loadType);
        EXPECT_FALSE(model.isFolder());
    }
    // This overload takes the type itself. Setting two types in turn on one model shows that the
    // load type follows the latest one: a folder keeps its own type, a dynamic presentation gets
    // 64.
    KivoDocumentModelQt folder(nullptr);
    folder.setOriginalFileType(kDocumentTypeFolder);
    EXPECT_TRUE(folder.isFolder());
    EXPECT_EQ(folder.loadFileType(), kDocumentTypeFolder);
    folder.setOriginalFileType(kDocumentTypeDynamicPresentation);
    EXPECT_EQ(folder.loadFileType(), 64);
}

// Units step by 1024, and the precision is the number of decimals. Zero bytes reads as unknown,
// "--".
TEST(DocumentModelTest, HumanReadableSizes) {
    struct Case {
        long long bytes;
        int precision;
        const char* text;
    };
    // 50 bytes is about 0.049 KB and would round to 0.0, but the smallest size shown is 0.1 KB. At
    // the other end 2^63 - 1 bytes is just under 8 EB and rounds up to 8 with no decimals.
    const Case cases[] = {
        {0, 1, "--"},
        {50, 1, "0.1 KB"},
        {1024, 1, "1.0 KB"},
        {1536, 1, "1.5 KB"},
        {1048576, 1, "1.0 MB"},
        {1073741824LL * 3 / 2, 2, "1.50 GB"},
        {1099511627776LL, 1, "1.0 TB"},
        {0x7FFFFFFFFFFFFFFFLL, 0, "8 EB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(KivoDocumentModelQt::humanReadableSize(c.bytes, c.precision), c.text);
    }
}

// 2^32 + 1 would shrink to 1 if any step kept the size in 32 bits. Both the getter and the
// formatted text must still see 4294967297 bytes, that is 4.0 GB.
TEST(DocumentModelTest, FileSizeKeepsAll64Bits) {
    KivoDocumentModelQt model(nullptr);
    const unsigned long long fourGiBPlusOne = (1ull << 32) + 1;
    model.setFileSize(fourGiBPlusOne);
    EXPECT_EQ(model.fileSize(), fourGiBPlusOne);
    EXPECT_EQ(model.getFormatInfo().first, "4.0 GB");
}

TEST(DocumentModelTest, FormatInfoNamesTodayAndYesterday) {
    // The day words are static, shared by all models, and stay set after this test ends.
    KivoDocumentModelQt::setDayWords("Today", "Yesterday");
    // A fixed current time is passed in, so the result does not depend on the day the test runs.
    const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(15, 30));
    struct Case {
        const char* name;
        QDateTime uploaded;
        const char* expected;
    };
    // Calendar days decide, not elapsed hours: 23:59 on the 9th is only 15 hours 31 minutes before
    // now, yet reads as yesterday. A date after today has no word of its own and shows as month
    // and day.
    const Case cases[] = {
        {"today", QDateTime(QDate(2026, 3, 10), QTime(0, 5)), "Today 00:05"},
        {"yesterday", QDateTime(QDate(2026, 3, 9), QTime(23, 59)), "Yesterday 23:59"},
        {"earlier", QDateTime(QDate(2026, 3, 8), QTime(9, 7)), "03-08 09:07"},
        {"later", QDateTime(QDate(2026, 3, 11), QTime(9, 7)), "03-11 09:07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KivoDocumentModelQt model(nullptr);
        model.setFileSize(1536);
        model.setDate(static_cast<unsigned long long>(c.uploaded.toMSecsSinceEpoch()));
        const QPair<QString, QString> info = model.getFormatInfo(now);
        EXPECT_EQ(info.first, "1.5 KB");
        EXPECT_EQ(info.second, c.expected);
    }
    // A model with neither size nor date shows dashes for both, not a date in 1970.
    KivoDocumentModelQt unset(nullptr);
    EXPECT_EQ(unset.getFormatInfo(now), qMakePair(QString("--"), QString("--")));
}

// An aspect ratio of (-1, -1) equals a default QSize, which is invalid, so an unset ratio can be
// told from a real one.
TEST(DocumentModelTest, Defaults) {
    KivoDocumentModelQt model(nullptr);
    EXPECT_EQ(model.docsStatus(), kDocsStatusInitial);
    EXPECT_EQ(model.getErrorMsg(), kErrorMsgNone);
    EXPECT_EQ(model.aspectRatio(), QSize(-1, -1));
    EXPECT_EQ(model.uploadTimestamp(), 0u);
    EXPECT_FALSE(model.uploaded());
    EXPECT_FALSE(model.cached());
}

// The model keeps one action per name: asking for "page_count" twice gives the same object, and an
// unknown name gives null.
TEST(DocumentModelTest, ActionsMirrorPageCountAndParsedTitle) {
    KivoDocumentModelQt model(nullptr);
    EXPECT_TRUE(model.action("page_count").isNull());
    QSharedPointer<QAction> pages = model.addAction("page_count");
    QSharedPointer<QAction> title = model.addAction("title");
    EXPECT_EQ(model.addAction("page_count"), pages);
    EXPECT_EQ(pages->objectName(), "page_count");
    int changedSignals = 0;
    // QAction normally emits changed when its text is set. The count must stay 0, so whoever shows
    // this action has to read its text and cannot wait for the signal.
    QObject::connect(pages.data(), &QAction::changed, [&changedSignals] { ++changedSignals; });

    // The result tells whether the value changed: the second 12 is no change and gives false.
    EXPECT_TRUE(model.setPageCount(12));
    EXPECT_FALSE(model.setPageCount(12));
    EXPECT_EQ(pages->text(), "12");
    EXPECT_EQ(pages->data().toUInt(), 12u);
    EXPECT_EQ(changedSignals, 0);

    // The title action follows parsed entries only; the plain setter leaves its text empty.
    model.setTitle("plain setter");
    EXPECT_TRUE(title->text().isEmpty());
    ASSERT_EQ(model.d_func()->parseFrom({{"id", "f1"}, {"name", "Deck.pptx"}}), 0);
    EXPECT_EQ(title->text(), "Deck.pptx");

    // The model drops its own reference. The local pointer still holds the action, so only the
    // lookup by name goes null.
    model.removeAction("title");
    EXPECT_TRUE(model.action("title").isNull());
}

TEST(DocumentModelTest, ParseFromFillsTheModel) {
    KivoDocumentModelQt model(nullptr);
    // The first entry gives the model its id, which later entries must match. It also sets a
    // folder that the next entry omits, to show that parsing merges and does not reset.
    ASSERT_EQ(model.d_func()->parseFrom({{"id", "f1"}, {"doc_folder", "kept"}}), 0);
    const QVariantMap entry{
        {"id", "f1"},
        {"type", 8},
        {"name", "Report.pdf"},
        {"doc_url", "https://docs.invalid/f1"},
        {"doc_aspect_ratio", QSize(16, 9)},
        {"doc_page_count", 30},
        {"size", QVariant::fromValue<qulonglong>(5ull << 32)},
        {"timestamp", QVariant::fromValue<qulonglong>(1700000000123456ull)},
        {"kivodocs_file_id", "d1"},
    };
    ASSERT_EQ(model.d_func()->parseFrom(entry), 0);
    EXPECT_EQ(model.id(), "f1");
    EXPECT_EQ(model.originalFileType(), kDocumentTypePdf);
    EXPECT_EQ(model.title(), "Report.pdf");
    EXPECT_EQ(model.url(), "https://docs.invalid/f1");
    EXPECT_EQ(model.aspectRatio(), QSize(16, 9));
    EXPECT_EQ(model.pageCount(), 30u);
    EXPECT_EQ(model.fileSize(), 5ull << 32);
    EXPECT_EQ(model.uploadTimestamp(), 1700000000123ull);  // microseconds to milliseconds
    EXPECT_EQ(model.docsId(), "d1");
    EXPECT_EQ(model.folder(), "kept");  // absent keys leave fields alone
    EXPECT_TRUE(model.parentId().isEmpty());

    // An entry with another id is refused whole with result 1, and the title stays. The matching
    // id is accepted again and overwrites the title.
    EXPECT_EQ(model.d_func()->parseFrom({{"id", "f2"}, {"name", "other"}}), 1);
    EXPECT_EQ(model.title(), "Report.pdf");
    EXPECT_EQ(model.d_func()->parseFrom({{"id", "f1"}, {"name", "again"}}), 0);
    EXPECT_EQ(model.title(), "again");
}

TEST(DocumentModelTest, DebugOutputAndToString) {
    DocumentModel document = makeDocument("f1");
    document->setParentId("root");
    document->setFileSize(10);
    QString text;
    // QDebug adds a trailing space, hence trimmed() below. The temporary ends with this statement,
    // so the text is complete when it is read.
    QDebug(&text).noquote() << document;
    EXPECT_EQ(text.trimmed(), document->toString());
    EXPECT_EQ(document->toString(),
              "{ [KivoDocumentModel] id: f1, url: , aspectRatio: (-1, -1),currentPage: 0, "
              "uploadTimestamp: 0, fileSize: 10, originalFileType: 8title:f1parent id:root, "
              "folder:, docsId: , sharedFileType:0 }");
    QString nullText;
    QDebug(&nullText).noquote() << DocumentModel();
    EXPECT_EQ(nullText.trimmed(), "document is null");
}

// The handles are strong references to the inner nodes, so a test can look straight at a subtree;
// they also keep those nodes alive after the tree lets them go.
class DocumentTreeTest : public ::testing::Test {
  protected:
    // root
    // ├── a.pdf
    // ├── folder F
    // │   ├── b.pdf
    // │   └── folder G
    // │       └── c.pdf
    // └── file P (not a folder)
    //     └── hidden.pdf
    DocumentTreeTest() {
        // append returns the node it made, which is then the parent for the next level, so the
        // tree is built from the top down.
        root = DocumentNode(new KivoDocumentNodeQt(makeFolder("root")));
        root->append(makeDocument("a"));
        folderF = root->append(makeFolder("F"));
        folderF->append(makeDocument("b"));
        folderG = folderF->append(makeFolder("G"));
        folderG->append(makeDocument("c"));
        fileP = root->append(makeDocument("P"));
        // Puts a child under a plain file, a place that query skips but a recursive remove enters.
        fileP->appendWithoutCheck(makeDocument("hidden"));
    }

    // Members are made before the constructor body runs, so the capture already holds the lines
    // logged while the tree was built.
    sorvel_test::LogCapture logs;
    DocumentNode root;
    DocumentNode folderF;
    DocumentNode folderG;
    DocumentNode fileP;
};

// A node first matches its own id. Without recursion the search ends at the direct children; with
// it, it goes on through folders, so "c" is found two folders down while "hidden" under the file P
// is not. A node without a model matches nothing, not even an empty id.
TEST_F(DocumentTreeTest, QueryDescendsOnlyIntoFolders) {
    EXPECT_EQ(root->query("root", false), root);
    EXPECT_EQ(root->query("F", false), folderF);
    EXPECT_TRUE(root->query("b", false).isNull());
    EXPECT_EQ(root->query("b", true)->metaData()->id(), "b");
    EXPECT_EQ(root->query("c", true)->parentNode().toStrongRef(), folderG);
    EXPECT_TRUE(root->query("hidden", true).isNull());
    EXPECT_TRUE(root->query("none", true).isNull());
    EXPECT_TRUE(DocumentNode(new KivoDocumentNodeQt())->query("", true).isNull());
}

// Ids are unique in the whole subtree: "c" is refused at the root because it already sits in
// folder G. A null model is refused too, and so is any child of a node that has no model itself.
TEST_F(DocumentTreeTest, AppendRefusesAnIdAlreadyInTheSubtree) {
    logs.clear();
    EXPECT_TRUE(root->append(makeDocument("c")).isNull());
    EXPECT_EQ(root->childrenNode().size(), 3);
    EXPECT_EQ(folderG->childrenNode().size(), 1);
    EXPECT_TRUE(root->append(DocumentModel()).isNull());
    DocumentNode empty(new KivoDocumentNodeQt());
    EXPECT_TRUE(empty->append(makeDocument("x")).isNull());

    DocumentNode added = root->append(makeDocument("d"));
    ASSERT_FALSE(added.isNull());
    EXPECT_EQ(added->parentNode().toStrongRef(), root);
    // documents() lists the direct children in the order they were appended, without b, c or
    // hidden.
    QStringList ids;
    for (const DocumentModel& document : root->documents()) {
        ids << document->id();
    }
    EXPECT_EQ(ids, (QStringList{"a", "F", "P", "d"}));
    // Four appends ran since the clear, three refused and one accepted, so the entry line is
    // logged whatever the outcome.
    EXPECT_EQ(logs.countAnywhere(
                  "[EngineDocument][DocumentNode KivoDocumentNodeQt::append(DocumentModel, bool)] "
                  "entry"),
              4);
}

TEST_F(DocumentTreeTest, RemoveDescendsIntoEveryChildWhenRecursive) {
    logs.clear();
    EXPECT_TRUE(root->remove(QString("hidden"), false).isNull());
    DocumentNode hidden = root->remove(QString("hidden"), true);
    ASSERT_FALSE(hidden.isNull());
    EXPECT_TRUE(fileP->childrenNode().isEmpty());

    DocumentNode c = root->remove(QString("c"), true);
    ASSERT_FALSE(c.isNull());
    EXPECT_TRUE(folderG->childrenNode().isEmpty());

    // Removing by model compares the object, not the id: a second model called "a" finds nothing,
    // the stored one does.
    const DocumentModel a = root->childrenNode().first()->metaData();
    EXPECT_TRUE(root->remove(makeDocument("a"), false).isNull());  // same ID, other object
    EXPECT_EQ(root->remove(a, false)->metaData(), a);
    EXPECT_EQ(root->childrenNode().size(), 2);
    // Five calls were made, but only the three that took out a node (hidden, c and a) logged this
    // line.
    EXPECT_EQ(logs.countAnywhere("] remove"), 3);
}

// The first argument is an id and the second a new title, so the node is still found as "b"
// afterwards. An empty id, an empty title or a node without a model gives false.
TEST_F(DocumentTreeTest, RenameFindsOnlyDirectChildren) {
    EXPECT_FALSE(root->rename("b", "new"));
    EXPECT_TRUE(folderF->rename("b", "new"));
    EXPECT_EQ(folderF->query("b", false)->metaData()->title(), "new");
    EXPECT_FALSE(root->rename("", "x"));
    EXPECT_FALSE(root->rename("a", ""));
    EXPECT_FALSE(DocumentNode(new KivoDocumentNodeQt())->rename("a", "x"));
}

TEST_F(DocumentTreeTest, ClearReleasesTheSubtree) {
    // The fixture's own strong references have to go first. With folderG still held, the weak
    // pointer would stay valid even though the tree had released the node.
    QWeakPointer<KivoDocumentNodeQt> watched = folderG;
    folderF.clear();
    folderG.clear();
    root->clear();
    EXPECT_TRUE(root->childrenNode().isEmpty());
    EXPECT_TRUE(watched.isNull());
}

}  // namespace
