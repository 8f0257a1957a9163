// Input through the off-screen view's viewport into a real page, on both
// sides of a navigation to another renderer: mouse, keys, wheel, input
// method, cursor, caret and tooltip, the context menu and printing.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "support/captured_warnings.h"
#include "support/osr_fixture.h"
#include "testing/fake_service.h"

using namespace browserview_testing;
using kivo_testing::spinFor;
using kivo_testing::waitUntil;

namespace {

// Counts the presses an embedder's filter on the viewport sees.
class PressCounter : public QObject {
  public:
    int presses = 0;

  protected:
    // Returns false so that every event goes on to the view. A filter that kept them would change
    // what the page receives.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

// Gives an empty string when the resource cannot be opened.
QString resourceText(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class OsrInputTest : public OsrViewFixture {
  protected:
    // The spy is made before any page is loaded, so no console line of a page is missed.
    void SetUp() override {
        makeView(QSize(640, 480));
        console = std::make_unique<QSignalSpy>(view.get(),
                                               &KivoQCefAbstractView::consoleMessageGenerated);
    }

    // Searches everything logged since the last clear(), not just new lines. A check for a line
    // that may have come before has to clear the spy first.
    bool logged(const QString& line, int timeout_ms = 10000) {
        return waitUntil(
            [&] {
                for (const auto& args : *console) {
                    if (args.at(0).toString() == line)
                        return true;
                }
                return false;
            },
            timeout_ms);
    }
    // Counts by prefix, so lines that carry positions are counted whatever the positions are.
    int count(const QString& prefix) const {
        int n = 0;
        for (const auto& args : *console)
            n += args.at(0).toString().startsWith(prefix) ? 1 : 0;
        return n;
    }
    QString field() { return evaluate(view.get(), "document.getElementById('field').value").toString(); }

    // Sends what an input method would: preedit is text still being composed, commit is text that
    // is final. An empty commit is not set, so the event only changes the composition.
    void inputMethod(const QString& preedit, const QString& commit) {
        QInputMethodEvent event(preedit, {});
        if (!commit.isEmpty())
            event.setCommitString(commit);
        QApplication::sendEvent(view->viewport(), &event);
    }

    // Everything the page must get from the viewport, on the page shown now.
    void checkInput() {
        // Input goes to the viewport throughout, as an embedder's user would give it, and is
        // checked by what the page logs or holds. The steps build on each other: the texts below
        // assume an empty field at the start.
        QWidget* surface = view->viewport();
        console->clear();
        PressCounter presses;
        surface->installEventFilter(&presses);

        click(surface, QPoint(300, 200));
        EXPECT_TRUE(logged("mousedown 300 200"));
        console->clear();
        // A double click as the window system delivers it.
        const QPoint twice(320, 220);
        // The second press comes as a DblClick event in place of a press, with a release after
        // each of the two.
        sendMouse(surface, QEvent::MouseButtonPress, twice, Qt::LeftButton, Qt::LeftButton);
        sendMouse(surface, QEvent::MouseButtonRelease, twice, Qt::LeftButton, Qt::NoButton);
        sendMouse(surface, QEvent::MouseButtonDblClick, twice, Qt::LeftButton, Qt::LeftButton);
        sendMouse(surface, QEvent::MouseButtonRelease, twice, Qt::LeftButton, Qt::NoButton);
        EXPECT_TRUE(logged("dblclick 320 220"));
        // Leaves time for a second dblclick line, which would show that the page had also counted
        // the clicks itself.
        spinFor(300);
        EXPECT_EQ(count("dblclick"), 1);
        EXPECT_EQ(presses.presses, 2);  // the click and the double click's first press

        click(surface, QPoint(50, 25));  // into the field
        ASSERT_TRUE(waitForScript(view.get(), "document.activeElement.id === 'field'"));
        // A plain and a shifted key, so that both the text and the modifier have to arrive: the
        // field then holds "a!".
        QTest::keyClick(surface, Qt::Key_A);
        QTest::keyClick(surface, '!', Qt::ShiftModifier);
        EXPECT_TRUE(waitForScript(view.get(), "document.getElementById('field').value === 'a!'"))
            << field().toStdString();
        // Return is checked by its key line, 13, since the single-line field does not show it in
        // its value.
        console->clear();
        QTest::keyClick(surface, Qt::Key_Return);
        EXPECT_TRUE(logged("keydown 13"));

        // A commit with no composition before it is added at the caret.
        inputMethod(QString(), QString::fromUtf8("你好"));
        EXPECT_TRUE(waitForScript(view.get(), QString::fromUtf8(
            "document.getElementById('field').value === 'a!你好'")))
            << field().toStdString();
        // Text being composed is already part of the field's value, though not final.
        inputMethod("ni", QString());
        EXPECT_TRUE(waitForScript(view.get(), QString::fromUtf8(
            "document.getElementById('field').value === 'a!你好ni'")))
            << field().toStdString();
        // The commit takes the place of "ni" instead of following it: the value ends in the
        // committed character alone.
        inputMethod(QString(), QString::fromUtf8("你"));
        EXPECT_TRUE(waitForScript(view.get(), QString::fromUtf8(
            "document.getElementById('field').value === 'a!你好你'")))
            << field().toStdString();
        // The caret of the field reached the viewport's input method.
        EXPECT_TRUE(waitUntil(
            [&] {
                const QRect caret = surface->inputMethodQuery(Qt::ImCursorRectangle).toRect();
                // The rectangle spans x from 10 to 213 and y from 10 to 43, around the field. The
                // centre is tested, so the caret's exact height does not matter.
                return !caret.isNull() && QRect(10, 10, 204, 34).contains(caret.center());
            },
            10000))
            << "caret";

        // A negative delta of 120 is one step of a common wheel towards the user, which scrolls
        // the page down.
        QWheelEvent wheel(QPointF(300, 300), QPointF(surface->mapToGlobal(QPoint(300, 300))), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(surface, &wheel);
        EXPECT_TRUE(waitForScript(view.get(), "window.scrollY > 0"));
        // Puts the page back to its top, so positions in the viewport and in the page agree again.
        view->runJavaScript("window.scrollTo(0, 0)");
        EXPECT_TRUE(waitForScript(view.get(), "window.scrollY === 0"));
        surface->removeEventFilter(&presses);
        // The two counted above and the click into the field. The double click does not count, and
        // a press that the view delivered to its viewport again would.
        EXPECT_EQ(presses.presses, 3);
    }

    std::unique_ptr<QSignalSpy> console;
};

TEST_F(OsrInputTest, MouseKeysWheelAndInputMethodReachThePageBeforeAndAfterANewRenderer) {
    kivo::testing::FakeService http("http_fake");
    ASSERT_TRUE(http.running()) << http.error();
    // The page's text goes inside a JSON string, so its quotes and line ends are escaped. arg()
    // then fills the single %1 and leaves percent signs within the page's text alone.
    QString body = resourceText(":/input.html");
    body.replace("\"", "\\\"").replace("\n", "\\n");
    ASSERT_NE(http.Call(QString(R"({"cmd": "route", "path": "/input.html", "behaviour": )"
                                R"({"status": 200, "headers": {"Content-Type": )"
                                R"("text/html; charset=utf-8"}, "body": "%1"}})")
                            .arg(body)
                            .toStdString()),
              "");
    ASSERT_TRUE(load(QUrl("qrc:///input.html")));
    // Kept only to be compared with the later widget. It may be gone after the navigation, so it
    // must not be used.
    QWidget* firstInput = rendererOf(view.get())->inputWidget();
    checkInput();

    ASSERT_TRUE(load(QUrl(QString("http://127.0.0.1:%1/input.html").arg(http.port()))));
    // Another site, another renderer: the page's input widget is a new one.
    ASSERT_TRUE(waitUntil([&] { return rendererOf(view.get())->inputWidget() != firstInput; },
                          kPageTimeoutMs));
    // The same checks once more: what was tied to the first input widget has to work with the new
    // one.
    checkInput();
}

// A shortcut can reach a page by two ways, as a key and as an editing command. Taking both would
// paste or undo twice, so the field's exact text is compared.
TEST_F(OsrInputTest, CtrlVPastesOnceAndCtrlZUndoesOneStep) {
    ASSERT_TRUE(load(QUrl("qrc:///input.html")));
    QWidget* surface = view->viewport();
    QApplication::clipboard()->setText("xyz");
    click(surface, QPoint(50, 25));  // into the field
    ASSERT_TRUE(waitForScript(view.get(), "document.activeElement.id === 'field'"));
    QTest::keyClick(surface, Qt::Key_A);
    ASSERT_TRUE(waitForScript(view.get(), "document.getElementById('field').value === 'a'"));
    // Each check ends with a typed key: the page handles keys in order, so a
    // second paste or undo would land before it.
    QTest::keyClick(surface, Qt::Key_V, Qt::ControlModifier);
    // Typed without waiting for the paste: keys keep their order, so once "b" is in the field the
    // paste is done.
    QTest::keyClick(surface, Qt::Key_B);
    EXPECT_TRUE(waitForScript(view.get(), "document.getElementById('field').value.endsWith('b')"));
    const QString pasted = field();
    EXPECT_EQ(pasted.toStdString(), "axyzb");
    QTest::keyClick(surface, Qt::Key_Z, Qt::ControlModifier);  // takes back the "b" only
    QTest::keyClick(surface, Qt::Key_C);
    EXPECT_TRUE(waitForScript(view.get(), "document.getElementById('field').value.endsWith('c')"));
    // From "axyzb" the undo leaves "axyz" and the next key makes it "axyzc". A second undo would
    // have taken the pasted text too.
    EXPECT_EQ(field().toStdString(), (pasted.chopped(1) + "c").toStdString());
}

TEST_F(OsrInputTest, CursorCaretAndTooltipFollowThePage) {
    KivoQCefOsrView fresh(KivoQCefOsrView::kSoftwareRender);
    // A view that has loaded no page has no caret and answers with an empty rectangle.
    EXPECT_EQ(fresh.viewport()->inputMethodQuery(Qt::ImCursorRectangle).toRect(), QRect());

    ASSERT_TRUE(load(QUrl("qrc:///input.html")));
    QWidget* surface = view->viewport();
    moveTo(surface, QPoint(40, 95));  // over the link
    EXPECT_TRUE(waitUntil([&] { return surface->cursor().shape() == Qt::PointingHandCursor; },
                          10000));
    // The tip holds characters that mean something in markup; they have to come through as the
    // page wrote them.
    EXPECT_TRUE(waitUntil(
        [] { return QToolTip::isVisible() && QToolTip::text() == "tip <here> & \"more\""; },
        10000))
        << QToolTip::text().toStdString();
    // Leaving the link has to change the cursor and also take the tooltip away.
    moveTo(surface, QPoint(60, 25));  // over the field
    EXPECT_TRUE(waitUntil([&] { return surface->cursor().shape() == Qt::IBeamCursor; }, 10000));
    EXPECT_TRUE(waitUntil([] { return !QToolTip::isVisible(); }, 10000));
    moveTo(surface, QPoint(400, 400));
    EXPECT_TRUE(waitUntil([&] { return surface->cursor().shape() == Qt::ArrowCursor; }, 10000));
}

TEST_F(OsrInputTest, ContextMenuShowsAtTheViewportPositionOnlyWhenOn) {
    ASSERT_TRUE(load(QUrl("qrc:///input.html")));
    QWidget* surface = view->viewport();
    const QPoint at(300, 200);
    QPoint shownAt;
    QStringList items;
    // The menu runs its own loop: look at it from inside, then close it.
    QTimer probe;
    probe.setInterval(20);
    // The timer keeps firing inside the menu's own loop, which is the one place where the menu can
    // be read and closed; the click would otherwise be held up by it.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shownAt = menu->pos();
            for (QAction* action : menu->actions())
                items << action->text();
            menu->close();
        }
    });
    probe.start();
    // Switched off first, while items is still empty: nothing but the probe fills it, so an empty
    // list after a second means that no menu came up.
    view->enableMenu(false);
    click(surface, at, Qt::RightButton);
    spinFor(1000);
    EXPECT_TRUE(items.isEmpty());
    view->enableMenu(true);
    click(surface, at, Qt::RightButton);
    ASSERT_TRUE(waitUntil([&] { return !items.isEmpty(); }, 10000));
    // The menu's corner has to lie at the click in screen coordinates, taken from the viewport and
    // not from the page's hidden widget.
    EXPECT_EQ(shownAt, surface->mapToGlobal(at));
    EXPECT_TRUE(items.contains("Print...")) << items.join(",").toStdString();
}

TEST_F(OsrInputTest, PrintWritesThePageThroughThePrinterOfTheDialog) {
    ASSERT_TRUE(load(QUrl("qrc:///input.html")));
    QTemporaryDir folder;
    const QString pdf = folder.filePath("page.pdf");
    bool dialogSeen = false;
    QTimer probe;
    probe.setInterval(20);
    // The print dialog is modal and blocks menuEventProcess, so the probe sets up its printer and
    // ends it from within.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            dialogSeen = true;
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdf);
            // The page is painted as an image at the printer's 1200 dpi: on a
            // small sheet a loaded machine still prints within the wait.
            dialog->printer()->setPageSize(QPageSize(QPageSize::A7));
            // done() keeps the printer as set; accept() would take the dialog's fields.
            dialog->done(QDialog::Accepted);
        }
    });
    probe.start();
    KivoQCefOsrHandler* handler = osrHandlerOf(view.get());
    // True says that the command was handled. By then the dialog is over, so dialogSeen can be
    // read without waiting.
    EXPECT_TRUE(handler->menuEventProcess(browserOf(view.get()), MENU_ID_PRINT));
    EXPECT_TRUE(dialogSeen);
    QByteArray written;
    // The file may exist before it is complete, so it is read again until the marker that ends a
    // PDF is in it.
    ASSERT_TRUE(waitUntil(
        [&] {
            QFile file(pdf);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            written = file.readAll();
            return written.contains("%%EOF");
        },
        kPageTimeoutMs));
    EXPECT_TRUE(written.startsWith("%PDF"));
    // The character after "Page" is part of the search because "/Type /Pages", the page tree,
    // would match without it.
    EXPECT_GE(written.count("/Type /Page\n") + written.count("/Type /Page "), 1);

    CapturedMessages messages;
    // Counts as handled as well, though all it does here is to log that the command is not
    // available.
    EXPECT_TRUE(handler->menuEventProcess(browserOf(view.get()), MENU_ID_ADD_TO_DICTIONARY));
    EXPECT_TRUE(messages.contains("add to dictionary is not available"));
}

}  // namespace
