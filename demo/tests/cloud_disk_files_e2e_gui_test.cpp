// The host's own files on its cloud disk, end to end on one demo client and
// the local services, each through a person's clicks and keys in the
// cloud-disk window: a file uploaded and saved again lands in the chosen
// folder byte for byte, a large one showing its progress, and a copy the
// services refuse says why; a move into the file's own folder moves nothing; every column sorts both ways under an arrow
// that points the order's way; the window leaves a shared board's close
// reachable.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include "common/wordings/kivo_wordings.h"
#include "docsview/tests/shared/generated_pdf.h"
#include "fixtures/local_services_calls.h"
#include "fixtures/lone_host.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// Pixels of a 100-pixel bar that show it neither empty nor whole.
constexpr int kPartOfBar = 10;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray pngBytes() {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(20, 160, 60));
    const QString path = QDir::temp().filePath("cloud_disk_files_picture.png");
    image.save(path, "PNG");
    const QByteArray bytes = readAll(path);
    QFile::remove(path);
    return bytes;
}

class CloudDiskFilesEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_files.isValid()); }
    void TearDown() override { m_lone.stop(); }

    // The host in its room; `folder`: the disk's top level holds a folder of
    // that name (with a clip in it).
    void startInRoom(const QString& folder = QString(), const std::string& language = "zh_CN") {
        std::vector<std::string> services;
        if (!folder.isEmpty()) {
            const QString clip = m_files.filePath("clip.mp4");
            ASSERT_TRUE(writeFile(clip, QByteArray(2048, 'c')));
            services = {"--media", clip.toStdString(), "--media-folder", folder.toStdString()};
        }
        ASSERT_NO_FATAL_FAILURE(m_lone.start({}, language, services));
        ASSERT_TRUE(m_lone.waitInRoom()) << report();
    }

    demo_test::ScriptedUser& host() { return *m_lone.host; }
    std::string report() const { return m_lone.report(); }

    // A file of these bytes uploaded from the window; false when its row
    // did not finish its upload.
    bool upload(const QString& name, const QByteArray& bytes) {
        const QString path = m_files.filePath(name);
        if (!writeFile(path, bytes))
            return false;
        const int before = host().lines().count("cloud_disk_uploaded");
        host().process->WriteLine("cloud_disk_upload_only " + path.toStdString());
        return kivo_testing::waitUntil(
            [&] { return host().lines().count("cloud_disk_uploaded") > before; }, kDeadlineMs);
    }

    // The answer to a probe of cloud_disk_file_steps.h that tells whether
    // what the window opens beside stays reachable ("disk_share_close").
    QString reachBeside(const QString& probe) {
        const int before = host().values(probe).size();
        host().process->WriteLine(probe.toStdString());
        if (!kivo_testing::waitUntil([&] { return host().values(probe).size() > before; },
                                     kDeadlineMs))
            return QStringLiteral("unanswered");
        return host().lastValue(probe);
    }

    // Once no tip the window showed still shows: the same sentence again
    // shows anew (one still on screen is not repeated).
    bool tipsGone() {
        return kivo_testing::waitUntil(
            [&] {
                return host().lines().count("disk_tip_gone") == host().values("disk_tip").size();
            },
            kDeadlineMs);
    }

    // Whether the window showed that tip, once or more.
    bool tipShows(const QString& text) {
        return kivo_testing::waitUntil([&] { return host().values("disk_tip").contains(text); },
                                       kDeadlineMs);
    }

    QTemporaryDir m_files;
    demo_test::LoneHost m_lone;
};

TEST_F(CloudDiskFilesEndToEnd, ASavedCopyIsTheFileOnTheDiskByteForByte) {
    ASSERT_NO_FATAL_FAILURE(startInRoom());
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"deck.pdf", QByteArray::fromStdString(docs_testing::FilledPagesPdf({{0, 0.6, 0}}))},
        {"picture.png", pngBytes()},
    };
    QTemporaryDir saved;
    ASSERT_TRUE(saved.isValid());
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        ASSERT_TRUE(upload(file.name, file.bytes)) << report();
        host().process->WriteLine(std::string("disk_save ") + file.name + "|" +
                                  saved.path().toStdString());
        const QString copy = saved.filePath(file.name);
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return readAll(copy) == file.bytes; },
                                            kDeadlineMs))
            << report();
        EXPECT_TRUE(tipShows(KivoWordings::m_file_save_as_succeeded)) << report();
    }
}

// A copy held half-way by the document service shows its name and a
// percentage between none and all in the window; let go, it lands whole and
// the line goes.
TEST_F(CloudDiskFilesEndToEnd, ALargeCopyShowsItsProgressUntilItLands) {
    ASSERT_NO_FATAL_FAILURE(startInRoom());
    const QByteArray deck = QByteArray::fromStdString(
        docs_testing::FilledPagesPdf({{0, 0.6, 0}}, 600 * 1024));
    ASSERT_TRUE(upload("big.pdf", deck)) << report();
    local_services::call(*m_lone.services, QJsonObject{{"cmd", "docs.hold_originals"}});
    QTemporaryDir saved;
    ASSERT_TRUE(saved.isValid());
    host().process->WriteLine("disk_save big.pdf|" + saved.path().toStdString());
    const QString before = KivoWordings::m_file_save_as_progress_p.arg("big.pdf").section("%2", 0, 0);
    const auto partly = [&] {
        for (const QString& line : host().values("disk_save_progress")) {
            if (!line.startsWith(before))
                continue;
            const int percent = line.mid(before.size()).section('%', 0, 0).toInt();
            if (percent > 0 && percent < 100)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(kivo_testing::waitUntil(partly, kDeadlineMs)) << report();
    local_services::call(*m_lone.services, QJsonObject{{"cmd", "docs.release_originals"}});
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return readAll(saved.filePath("big.pdf")) == deck; }, kDeadlineMs))
        << report();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return host().lastValue("disk_save_progress") == "-"; },
                                        kDeadlineMs))
        << report();
    EXPECT_TRUE(tipShows(KivoWordings::m_file_save_as_succeeded)) << report();
}

// Copies of one file asked while the first still downloads, one to another
// folder and one to the first folder again: each lands whole, the last
// under a free name beside the first.
TEST_F(CloudDiskFilesEndToEnd, CopiesOfOneFileAskedTogetherEachLandWhole) {
    ASSERT_NO_FATAL_FAILURE(startInRoom());
    const QByteArray deck = QByteArray::fromStdString(
        docs_testing::FilledPagesPdf({{0, 0.6, 0}}, 600 * 1024));
    ASSERT_TRUE(upload("deck.pdf", deck)) << report();
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    local_services::call(*m_lone.services, QJsonObject{{"cmd", "docs.hold_originals"}});
    for (const QTemporaryDir* folder : {&first, &second, &first}) {
        const int asked = host().lines().count("disk_save_asked deck.pdf");
        host().process->WriteLine("disk_save deck.pdf|" + folder->path().toStdString());
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return host().lines().count("disk_save_asked deck.pdf") > asked; },
            kDeadlineMs))
            << report();
    }
    local_services::call(*m_lone.services, QJsonObject{{"cmd", "docs.release_originals"}});
    const QString copies[] = {first.filePath("deck.pdf"), first.filePath("deck(1).pdf"),
                              second.filePath("deck.pdf")};
    for (const QString& copy : copies) {
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return readAll(copy) == deck; }, kDeadlineMs))
            << copy.toStdString() << "\n" << report();
    }
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host().lastValue("disk_save_progress") == "-"; }, kDeadlineMs))
        << report();
    const auto names = [](const QTemporaryDir& folder) {
        return QDir(folder.path())
            .entryList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name)
            .join('|')
            .toStdString();
    };
    EXPECT_EQ(names(first), "deck(1).pdf|deck.pdf");
    EXPECT_EQ(names(second), "deck.pdf");
    // The copy under a free name says the name it got.
    EXPECT_TRUE(tipShows(KivoWordings::m_file_save_as_renamed_p.arg("deck(1).pdf"))) << report();
}

// A second copy into the same folder of a file whose name has two dots
// keeps every part of the name but the last extension, and says that name.
TEST_F(CloudDiskFilesEndToEnd, ASecondCopyOfADottedNameKeepsAllButTheLastExtension) {
    ASSERT_NO_FATAL_FAILURE(startInRoom());
    const QByteArray deck = QByteArray::fromStdString(docs_testing::FilledPagesPdf({{0, 0.6, 0}}));
    ASSERT_TRUE(upload("clip.mp4.pdf", deck)) << report();
    QTemporaryDir saved;
    ASSERT_TRUE(saved.isValid());
    for (const QString& copy : {saved.filePath("clip.mp4.pdf"), saved.filePath("clip.mp4(1).pdf")}) {
        host().process->WriteLine("disk_save clip.mp4.pdf|" + saved.path().toStdString());
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return readAll(copy) == deck; }, kDeadlineMs))
            << copy.toStdString() << "\n" << report();
    }
    EXPECT_EQ(QDir(saved.path())
                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name)
                  .join('|')
                  .toStdString(),
              "clip.mp4(1).pdf|clip.mp4.pdf");
    EXPECT_TRUE(tipShows(KivoWordings::m_file_save_as_renamed_p.arg("clip.mp4(1).pdf")))
        << report();
}

// A move into the folder the file lies in (the disk's top level, which the
// move page opens on) moves nothing and says so, never that it moved.
TEST_F(CloudDiskFilesEndToEnd, AMoveIntoTheFolderTheFileIsInSaysNothingMoved) {
    ASSERT_NO_FATAL_FAILURE(startInRoom("Lessons"));
    ASSERT_TRUE(upload("deck.pdf", QByteArray::fromStdString(
                                       docs_testing::FilledPagesPdf({{0, 0.6, 0}}))))
        << report();
    ASSERT_TRUE(tipsGone()) << report();
    host().process->WriteLine("disk_move deck.pdf");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host().has("disk_move_confirmed deck.pdf"); }, kDeadlineMs))
        << report();
    EXPECT_TRUE(tipShows(KivoWordings::m_file_move_to_same_folder)) << report();
    ASSERT_TRUE(tipsGone()) << report();
    EXPECT_FALSE(host().values("disk_tip").contains(KivoWordings::m_file_move_to_success))
        << report();
    EXPECT_EQ(host().lastValue("disk_rows"), "Lessons|deck.pdf") << report();
}

// Return in the move page with a folder picked moves there, as its confirm
// button does.
TEST_F(CloudDiskFilesEndToEnd, ReturnInTheMovePageMovesIntoThePickedFolder) {
    ASSERT_NO_FATAL_FAILURE(startInRoom("Lessons"));
    ASSERT_TRUE(upload("deck.pdf", QByteArray::fromStdString(
                                       docs_testing::FilledPagesPdf({{0, 0.6, 0}}))))
        << report();
    ASSERT_TRUE(tipsGone()) << report();
    host().process->WriteLine("disk_move_into deck.pdf|Lessons");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host().has("disk_move_keyed deck.pdf"); }, kDeadlineMs))
        << report();
    EXPECT_TRUE(tipShows(KivoWordings::m_file_move_to_success)) << report();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return host().lastValue("disk_rows") == "Lessons"; },
                                        kDeadlineMs))
        << report();
    EXPECT_FALSE(host().values("disk_tip").contains(KivoWordings::m_file_move_to_same_folder))
        << report();
}

// A large upload held half-way by the document service's store shows its
// row's bar part filled, never whole; let go, it ends. The cache of that
// document, held half-way, the same.
TEST_F(CloudDiskFilesEndToEnd, TheBarsOfALargeUploadAndItsCacheMoveWithTheBytes) {
    ASSERT_NO_FATAL_FAILURE(startInRoom());
    // Well above what the sockets between them buffer, within the disk's
    // 20 MiB for one file.
    const QByteArray deck = QByteArray::fromStdString(
        docs_testing::FilledPagesPdf({{0, 0.6, 0}}, 18 * 1024 * 1024));
    const QString path = m_files.filePath("big.pdf");
    ASSERT_TRUE(writeFile(path, deck));
    // The bar of the row shows some of its track filled and some left.
    const auto partlyFilled = [&] {
        for (const QString& bar : host().lastValue("disk_bars").split('|')) {
            const QString shown = bar.section(':', 1);
            if (bar.section(':', 0, 0) == "big.pdf" &&
                shown.section('/', 0, 0).toInt() >= kPartOfBar &&
                shown.section('/', 1).toInt() >= kPartOfBar)
                return true;
        }
        return false;
    };

    local_services::call(*m_lone.services, QJsonObject{{"cmd", "docs.hold_uploads"}});
    const int uploaded = host().lines().count("cloud_disk_uploaded");
    host().process->WriteLine("cloud_disk_upload_only " + path.toStdString());
    EXPECT_TRUE(kivo_testing::waitUntil(partlyFilled, kDeadlineMs)) << report();
    local_services::call(*m_lone.services, QJsonObject{{"cmd", "docs.release_uploads"}});
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host().lines().count("cloud_disk_uploaded") > uploaded &&
                   host().lastValue("disk_bars") == "-";
        },
        kDeadlineMs))
        << report();

    local_services::call(*m_lone.services, QJsonObject{{"cmd", "docs.hold_documents"}});
    host().process->WriteLine("disk_cache big.pdf");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().has("disk_cache_asked big.pdf"); },
                                        kDeadlineMs))
        << report();
    EXPECT_TRUE(kivo_testing::waitUntil(partlyFilled, kDeadlineMs)) << report();
    local_services::call(*m_lone.services, QJsonObject{{"cmd", "docs.release_documents"}});
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return host().lastValue("disk_bars") == "-"; },
                                        kDeadlineMs))
        << report();
}

// The document service refuses the copy (no address of the file, or an
// error): nothing lands, and the window says why.
TEST_F(CloudDiskFilesEndToEnd, ARefusedCopySaysWhyAndWritesNothing) {
    ASSERT_NO_FATAL_FAILURE(startInRoom());
    ASSERT_TRUE(upload("deck.pdf", QByteArray::fromStdString(
                                       docs_testing::FilledPagesPdf({{0, 0.6, 0}}))))
        << report();
    const QJsonObject replies[] = {
        QJsonObject{{"json", QJsonObject{{"ret", QJsonObject{{"code", 0}}},
                                         {"file_hash", "0123456789abcdef0123456789abcdef"},
                                         {"file_type", 8}}}},
        QJsonObject{{"status", 500}},
    };
    for (const QJsonObject& reply : replies) {
        SCOPED_TRACE(QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString());
        local_services::call(*m_lone.services,
                             QJsonObject{{"cmd", "docs.doc_reply"},
                                         {"path", "/doc/access"},
                                         {"replies", QJsonArray{reply}}});
        ASSERT_TRUE(tipsGone()) << report();
        QTemporaryDir saved;
        ASSERT_TRUE(saved.isValid());
        const int told = host().values("disk_tip").count(KivoWordings::m_file_save_as_failed_download);
        host().process->WriteLine("disk_save deck.pdf|" + saved.path().toStdString());
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] {
                return host().values("disk_tip").count(
                           KivoWordings::m_file_save_as_failed_download) > told;
            },
            kDeadlineMs))
            << report();
        EXPECT_EQ(QDir(saved.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList());
    }
}

// The rename editor holds the name without its extension, shown apart; a
// name the disk refuses (empty, with a character it refuses, or one the
// folder already has) is refused with a sentence and the row keeps its name;
// a new folder's name likewise.
TEST_F(CloudDiskFilesEndToEnd, ARenameEditsTheNameAndARefusedNameIsToldWhy) {
    ASSERT_NO_FATAL_FAILURE(startInRoom("Lessons"));
    const QByteArray picture = pngBytes();
    ASSERT_TRUE(upload("picture.png", picture)) << report();
    ASSERT_TRUE(upload("photo.png", picture + QByteArray(16, '\0'))) << report();
    const QString refusedCharacters =
        KivoWordings::m_file_rename_name_refused_characters_p.arg("\\ / : * ? \" < > |");
    const struct {
        const char* row;
        const char* typed;
        QString tip;
        const char* editor;  // what the editor opened with
        const char* after;   // the row's name after the rename
    } cases[] = {
        {"photo.png", "holiday", KivoWordings::m_file_tips_rename_success, "photo|.png",
         "holiday.png"},
        {"holiday.png", "", KivoWordings::m_file_rename_name_empty, "holiday|.png", "holiday.png"},
        {"holiday.png", "a/b", refusedCharacters, "holiday|.png", "holiday.png"},
        {"holiday.png", "picture", KivoWordings::m_file_rename_name_taken, "holiday|.png",
         "holiday.png"},
        {"Lessons", "", KivoWordings::m_file_rename_name_empty, "Lessons|", "Lessons"},
        {"Lessons", "picture.png", KivoWordings::m_file_rename_name_taken, "Lessons|", "Lessons"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " <- \"" << c.typed << "\"");
        ASSERT_TRUE(tipsGone()) << report();
        const int told = host().values("disk_tip").count(c.tip);
        const int edits = host().values("disk_editor").size();
        host().process->WriteLine(std::string("disk_rename ") + c.row + "|" + c.typed);
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return host().values("disk_tip").count(c.tip) > told; }, kDeadlineMs))
            << report();
        ASSERT_GT(host().values("disk_editor").size(), edits) << report();
        EXPECT_EQ(host().values("disk_editor").last(), c.editor) << report();
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] { return host().lastValue("disk_rows").split('|').contains(c.after); },
            kDeadlineMs))
            << report();
    }

    // A new folder named empty, then with a name the folder holds, is refused
    // and its editor opens again on what was typed; a free name then names
    // it: no folder is left under the name it was proposed.
    const QString proposed = KivoWordings::m_file_folder_create_prefix;
    ASSERT_TRUE(tipsGone()) << report();
    const struct {
        const char* command;
        QString tip;
        const char* editor;  // what the editor holds again
    } refusals[] = {
        {"disk_new_folder ", KivoWordings::m_file_rename_name_empty, "1|"},
        {"disk_type picture.png", KivoWordings::m_file_rename_name_taken, "1|picture.png"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.command);
        const int told = host().values("disk_tip").count(r.tip);
        const int shown = host().values("disk_editor_shown").size();
        host().process->WriteLine(r.command);
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return host().values("disk_tip").count(r.tip) > told; }, kDeadlineMs))
            << report();
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] {
                const QStringList values = host().values("disk_editor_shown");
                return values.size() > shown && values.last() == r.editor;
            },
            kDeadlineMs))
            << report();
    }
    host().process->WriteLine("disk_type Homework");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            const QStringList rows = host().lastValue("disk_rows").split('|');
            return rows.contains("Homework") && !rows.contains(proposed);
        },
        kDeadlineMs))
        << report();
    EXPECT_TRUE(tipShows(KivoWordings::m_file_tips_folder_create_success)) << report();
    EXPECT_EQ(host().lastValue("disk_editor_shown"), "0|") << report();
}

// Escape in a new folder's name editor takes the folder back: the disk holds
// no folder under the name it was proposed, and a later one gets that name.
TEST_F(CloudDiskFilesEndToEnd, EscapeInANewFoldersNameTakesTheFolderBack) {
    ASSERT_NO_FATAL_FAILURE(startInRoom("Lessons"));
    const QString proposed = KivoWordings::m_file_folder_create_prefix;
    host().process->WriteLine("disk_new_folder_escape");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().has("disk_folder_escaped"); },
                                        kDeadlineMs))
        << report();
    const auto rowsAre = [&](QStringList names) {
        QStringList rows = host().lastValue("disk_rows").split('|');
        rows.sort();
        names.sort();
        return rows == names;
    };
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            for (const QString& rows : host().values("disk_rows")) {
                if (rows.split('|').contains(proposed))
                    return true;
            }
            return false;
        },
        kDeadlineMs))
        << "the folder showed while it was named\n" << report();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return rowsAre({"Lessons"}); }, kDeadlineMs))
        << report();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host().lastValue("disk_editor_shown") == "0|"; }, kDeadlineMs))
        << report();
    // Named the next time, it is the only one under the name it was given.
    host().process->WriteLine("disk_new_folder Homework");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return rowsAre({"Homework", "Lessons"}); }, kDeadlineMs))
        << report();
}

// Each refusal of an upload is told as a sentence in the client's language,
// never as a bare code: a type the disk takes no files of, an empty file,
// and a name the folder already holds.
TEST_F(CloudDiskFilesEndToEnd, ARefusedUploadSaysWhyInASentence) {
    ASSERT_NO_FATAL_FAILURE(startInRoom());
    const QByteArray deck = QByteArray::fromStdString(docs_testing::FilledPagesPdf({{0, 0.6, 0}}));
    ASSERT_TRUE(upload("deck.pdf", deck)) << report();
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const struct {
        QString path;
        QByteArray bytes;
        QString tip;
    } cases[] = {
        {m_files.filePath("setup.exe"), QByteArray("MZ") + QByteArray(4000, 'x'),
         KivoWordings::m_upload_file_format_unsupported},
        {m_files.filePath("empty.pdf"), QByteArray(),
         KivoWordings::m_file_upload_failed_file_content_empty},
        {other.filePath("deck.pdf"), deck + QByteArray(64, ' '), KivoWordings::m_file_existed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ASSERT_TRUE(writeFile(c.path, c.bytes));
        ASSERT_TRUE(tipsGone()) << report();
        const int told = host().values("disk_tip").count(c.tip);
        host().process->WriteLine("cloud_disk_upload_only " + c.path.toStdString());
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] { return host().values("disk_tip").count(c.tip) > told; }, kDeadlineMs))
            << report();
    }
    for (const QString& tip : host().values("disk_tip"))
        EXPECT_FALSE(tip.contains(QRegularExpression("\\d{5,}"))) << tip.toStdString();
}

// The upload's chooser offers text files, as the supported types list them:
// one uploads and converts like any document, with no failure told.
TEST_F(CloudDiskFilesEndToEnd, ATextFileTheChooserOffersUploadsAndConverts) {
    ASSERT_NO_FATAL_FAILURE(startInRoom(QString(), "en"));
    const QString path = m_files.filePath("notes.txt");
    ASSERT_TRUE(writeFile(path, "Week 1\nRead chapter 2 (pages 10-20).\n"));
    host().process->WriteLine("cloud_disk_upload_only " + path.toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host().has("cloud_disk_uploaded") || host().has("cloud_disk_upload_failed"); },
        kDeadlineMs))
        << report();
    EXPECT_TRUE(host().has("cloud_disk_uploaded")) << report();
    EXPECT_FALSE(host().values("disk_tip").contains(KivoWordings::m_file_upload_failed_convert))
        << report();
}

// A large class shows its board from the start, with the board's tools and
// no close button: the window opens beside the tools, as over a small
// class's shared board, at the room window's smallest size and a large one.
TEST_F(CloudDiskFilesEndToEnd, InALargeClassTheWindowOpensBesideTheBoardsTools) {
    ASSERT_NO_FATAL_FAILURE(m_lone.start({"5", "start"}, "en"));
    ASSERT_TRUE(m_lone.waitInRoom()) << report();
    const auto reach = [&] { return reachBeside("disk_board_tools"); };
    for (const QSize& size : {QSize(880, 540), QSize(1440, 900)}) {
        const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(name.toStdString());
        const int resized = host().values("room_size").size();
        host().process->WriteLine(
            QStringLiteral("room_size %1 %2").arg(size.width()).arg(size.height()).toStdString());
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return host().values("room_size").size() > resized; }, kDeadlineMs))
            << report();
        host().process->WriteLine("disk_open");
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return host().lastValue("disk_window") == "1"; }, kDeadlineMs))
            << report();
        // The class's board (and its tools) may come after the window.
        QString reached;
        kivo_testing::waitUntil(
            [&] {
                reached = reach();
                return !reached.endsWith("none");
            },
            kDeadlineMs);
        EXPECT_EQ(reached, "1 " + name) << report();
        host().process->WriteLine("disk_close");
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return host().lastValue("disk_window") == "0"; }, kDeadlineMs))
            << report();
    }
}

class CloudDiskLanguagesEndToEnd : public CloudDiskFilesEndToEnd,
                              public ::testing::WithParamInterface<const char*> {};

// A click on a column's header orders the rows by it, a second click the
// other way; the folder stays first either way. Every column's arrow points
// up over an ascending order (A to Z, small to large, old to new) and down
// over a descending one, in each language.
TEST_P(CloudDiskLanguagesEndToEnd, EachColumnSortsBothWaysFoldersFirstUnderAnArrowPointingItsWay) {
    ASSERT_NO_FATAL_FAILURE(startInRoom("Lessons", GetParam()));
    const auto pdf = [](size_t padding) {
        return QByteArray::fromStdString(docs_testing::FilledPagesPdf({{0, 0.6, 0}}, padding));
    };
    // Uploaded in this order: by time b, a, C; by size b, C, a.
    ASSERT_TRUE(upload("b.pdf", pdf(1200))) << report();
    ASSERT_TRUE(upload("a.pdf", pdf(9000))) << report();
    ASSERT_TRUE(upload("C.pdf", pdf(4000))) << report();
    const struct {
        int column;
        QStringList ascending;
    } columns[] = {
        {2, {"Lessons", "a.pdf", "b.pdf", "C.pdf"}},
        {3, {"Lessons", "b.pdf", "C.pdf", "a.pdf"}},
        {4, {"Lessons", "b.pdf", "a.pdf", "C.pdf"}},
    };
    for (const auto& c : columns) {
        QStringList descending = c.ascending.mid(1);
        std::reverse(descending.begin(), descending.end());
        descending.prepend(c.ascending.first());
        for (int click = 0; click < 2; ++click) {
            SCOPED_TRACE(testing::Message() << "column " << c.column << ", click " << click);
            const int before = host().values("disk_sorted").size();
            host().process->WriteLine("disk_sort " + std::to_string(c.column));
            ASSERT_TRUE(kivo_testing::waitUntil(
                [&] { return host().values("disk_sorted").size() > before; }, kDeadlineMs))
                << report();
            const QStringList sorted = host().values("disk_sorted").last().split(' ');
            ASSERT_EQ(sorted.size(), 3) << report();
            ASSERT_EQ(sorted.at(0), QString::number(c.column)) << report();
            const bool ascending = sorted.at(1) == "asc";
            EXPECT_EQ(sorted.at(2), ascending ? "up" : "down") << report();
            const QStringList& wanted = ascending ? c.ascending : descending;
            EXPECT_TRUE(kivo_testing::waitUntil(
                [&] { return host().lastValue("disk_rows") == wanted.join('|'); }, kDeadlineMs))
                << wanted.join('|').toStdString() << "\n" << report();
        }
        // Two clicks on one header show both orders.
        const QStringList last = host().values("disk_sorted");
        EXPECT_NE(last.at(last.size() - 1), last.at(last.size() - 2)) << report();
    }
}

// Over a shared board the window opens clear of the board's close button,
// which a click still reaches, at every size of the room window from its
// smallest up, and stays clear of it when the room window is resized under it.
TEST_P(CloudDiskLanguagesEndToEnd, TheWindowLeavesTheSharesCloseReachableAtEveryRoomSize) {
    ASSERT_NO_FATAL_FAILURE(startInRoom(QString(), GetParam()));
    host().process->WriteLine("share_whiteboard");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host().lastValue("share_close_offered") == "1"; }, kDeadlineMs))
        << report();
    const auto reach = [&] { return reachBeside("disk_share_close"); };
    const auto resize = [&](const QSize& size) {
        const int before = host().values("room_size").size();
        host().process->WriteLine(
            QStringLiteral("room_size %1 %2").arg(size.width()).arg(size.height()).toStdString());
        return kivo_testing::waitUntil(
            [&] { return host().values("room_size").size() > before; }, kDeadlineMs);
    };
    const auto diskShown = [&](const char* shown) {
        return kivo_testing::waitUntil(
            [&] { return host().lastValue("disk_window") == shown; }, kDeadlineMs);
    };
    const QSize sizes[] = {{880, 540}, {1024, 640}, {1280, 720}, {1440, 900}};
    for (const QSize& size : sizes) {
        const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(resize(size)) << report();
        ASSERT_EQ(host().lastValue("room_size"), name) << report();
        host().process->WriteLine("disk_open");
        ASSERT_TRUE(diskShown("1")) << report();
        EXPECT_EQ(reach(), "1 " + name) << report();
        host().process->WriteLine("disk_close");
        ASSERT_TRUE(diskShown("0")) << report();
    }
    // Open at the largest size, then the room window made its smallest.
    host().process->WriteLine("disk_open");
    ASSERT_TRUE(diskShown("1")) << report();
    ASSERT_TRUE(resize(sizes[0])) << report();
    EXPECT_EQ(reach(), "1 880x540") << report();
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         CloudDiskLanguagesEndToEnd,
                         ::testing::Values("zh_CN", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
