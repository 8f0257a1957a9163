// The scripted user typing a chat line as a person does, through the window
// system's input of the room window (its pointer and keys, not events handed
// to a widget): "type_chat <rest|arrive> <text>" presses the middle of the
// send box, then types the text and Return at a person's pace. With "rest"
// the pointer first rests on the box for half a second; with "arrive" the
// press comes with the pointer, as a tap or a pen's does. A window too
// narrow to show the box is widened first. With "server" the press and the
// keys go through the X server (XTEST, then xdotool typing the text and
// Return at once): the keys reach the server while the client is still
// busy with the press; a character the keyboard lacks comes on a spare key
// bound to it first and left bound (xdotool's own binding for a moment is
// a race no client can win under load). With "fast" the
// text is lines split at "|", each typed and ended with Return through the
// server at 20 ms a key, as a quick typist sends one line after another
// ("type_chat fast" alone presses Return). "popup" types such lines the same
// way into the pop-up chat window's input, first opening the window from
// the send box page's options menu as a person does ("chat_popup_opened"
// once it shows, before the press). Writes
// "chat_pressed <0|1>" as it
// presses (whether the chat's browser ran then: the message list's page had
// loaded), "chat_typed <text>" once Return went, and "shortcut <keys>"
// whenever a shortcut of the application fires from the first typing on.
// Main thread.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QObject>
#include <QProcess>
#include <QScopedPointer>
#include <QShortcutEvent>
#include <QTest>
#include <QWindow>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "testing/x_desktop.h"
#include "ui/in_room/plugin/teaching_tool_view.h"

namespace chat_typing_steps {

// How long a resting pointer stays before the press.
constexpr qint64 kRestMs = 500;
// From the press to the first key: the hand goes from the pointer to the
// keys. The keys follow one a tick, as typed.
constexpr qint64 kHandToKeysMs = 300;
constexpr int kWideWindow = 1280;

class ChatTypingSteps : public QObject {
    Q_OBJECT

  public:
    explicit ChatTypingSteps(ResultFile* out) : m_out(out) {}

    // False for a command of another step.
    bool handle(const QByteArray& command) {
        if (!command.startsWith("type_chat "))
            return false;
        const QList<QByteArray> parts = command.mid(10).split(' ');
        m_rest = parts.value(0) == "rest";
        m_popup = parts.value(0) == "popup";
        m_fast = parts.value(0) == "fast" || m_popup;
        m_server = parts.value(0) == "server" || m_fast;
        m_text = QString::fromUtf8(command.mid(10 + parts.value(0).size() + 1));
        m_step = kFind;
        // Only from the first typing on: an idle client runs no filter.
        if (!m_watching) {
            qApp->installEventFilter(this);
            m_watching = true;
        }
        return true;
    }

    void tick() {
        if (m_step == kIdle)
            return;
        if (m_popup) {
            popupTick();
            return;
        }
        auto* box = room_watch::findShown<TeachingToolView>(QStringLiteral("chat_send_box"));
        if (box == nullptr)
            return;
        // A narrow window gives the box's place to the tools: widened, as a
        // person would, it shows.
        if (!box->isVisible() && box->window()->width() < kWideWindow) {
            box->window()->resize(kWideWindow, box->window()->height());
            return;
        }
        QWindow* window = box->isVisible() ? box->window()->windowHandle() : nullptr;
        if (window == nullptr)
            return;
        const QPoint middle = box->mapTo(box->window(), box->rect().center());
        switch (m_step) {
            case kFind:
                if (m_server) {
                    typeThroughServer(window, box->mapToGlobal(box->rect().center()));
                    return;
                }
                if (m_rest) {
                    QTest::mouseMove(window, middle);
                    m_clock.start();
                    m_step = kResting;
                    return;
                }
                press(window, middle);
                return;
            case kResting:
                if (m_clock.elapsed() >= kRestMs)
                    press(window, middle);
                return;
            case kTyping:
                if (m_clock.elapsed() < kHandToKeysMs)
                    return;
                if (m_typed < m_text.size()) {
                    QTest::keyClick(window, m_text.at(m_typed++).toLatin1());
                    return;
                }
                QTest::keyClick(window, Qt::Key_Return);
                m_step = kIdle;
                m_out->write("chat_typed " + m_text);
                return;
            case kIdle:
                return;
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Shortcut)
            m_out->write("shortcut " +
                         static_cast<QShortcutEvent*>(event)->key().toString(
                             QKeySequence::PortableText));
        return QObject::eventFilter(watched, event);
    }

  private:
    // Whether the docked message list's page has loaded (the chat's browser
    // runs): it loads with the room's first line.
    static bool listLoaded() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* list = window->findChild<TeachingToolView*>(QStringLiteral("chat_message_list"));
            if (list == nullptr && window->objectName() == QLatin1String("chat_message_list"))
                list = qobject_cast<TeachingToolView*>(window);
            if (list != nullptr)
                return list->isLoad();
        }
        return false;
    }

    enum Step { kIdle, kFind, kResting, kTyping };

    // The options menu's last entry opens the pop-up; once its page is up,
    // a press on its input and the lines through the server.
    void popupTick() {
        TeachingToolView* popup = room_watch::shownChatPopup();
        if (popup == nullptr) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* menu = qobject_cast<QMenu*>(window);
                if (menu == nullptr || !menu->isVisible() ||
                    !menu->property("chat_options_menu").toBool() || menu->actions().isEmpty())
                    continue;
                menu->actions().last()->trigger();
                menu->close();
                return;
            }
            auto* box = room_watch::findShown<TeachingToolView>(QStringLiteral("chat_send_box"));
            if (!m_menuAsked && box != nullptr && box->isVisible() && box->isLoad()) {
                box->runJavaScript(QStringLiteral("document.getElementById('menu').click()"));
                m_menuAsked = true;
            }
            return;
        }
        if (!popup->isLoad() || popup->window()->windowHandle() == nullptr)
            return;
        // The input lies in the page's last row, 4 px above its foot.
        const QPoint input(popup->width() / 2, popup->height() - 16);
        m_menuAsked = false;
        m_out->write("chat_popup_opened");
        typeThroughServer(popup->window()->windowHandle(), popup->mapToGlobal(input));
    }

    void press(QWindow* window, const QPoint& at) {
        m_out->write(QStringLiteral("chat_pressed %1").arg(listLoaded() ? 1 : 0));
        // As the window system does with a press on a window of the screen's
        // other clients.
        if (!window->isActive())
            window->requestActivate();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
        m_clock.start();
        m_typed = 0;
        m_step = kTyping;
    }

    void typeThroughServer(QWindow* window, const QPoint& at) {
        m_out->write(QStringLiteral("chat_pressed %1").arg(listLoaded() ? 1 : 0));
        if (m_desktop.isNull())
            m_desktop.reset(new kivo_testing::XDesktop);
        // What a window manager does with the window a person clicks.
        m_desktop->raise(window->winId());
        if (!window->isActive())
            window->requestActivate();
        m_desktop->click(at);
        m_desktop->bindMissingCharacters(m_text);
        auto* typist = new QProcess(this);
        typist->setProcessChannelMode(QProcess::ForwardedChannels);
        const QString text = m_text;
        connect(typist, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                [this, typist, text] {
                    m_out->write("chat_typed " + text);
                    typist->deleteLater();
                });
        // A brisk typist's pace: 60 ms a key; a quick one's 20 ms, Return
        // included.
        // (xdotool types a line break as Linefeed, not Return.)
        const QString script =
            m_fast ? QStringLiteral("for line; do xdotool type --delay 20 -- \"$line\";"
                                    " xdotool key --delay 20 Return; done")
                   : QStringLiteral("xdotool type --delay 60 -- \"$1\" && xdotool key Return");
        QStringList lines{text};
        if (m_fast)
            lines = text.split('|');
        typist->start(QStringLiteral("/bin/sh"),
                      QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")} + lines);
        m_step = kIdle;
    }

    ResultFile* m_out;
    Step m_step = kIdle;
    bool m_rest = false;
    bool m_server = false;
    bool m_fast = false;
    bool m_popup = false;
    bool m_menuAsked = false;
    QScopedPointer<kivo_testing::XDesktop> m_desktop;
    bool m_watching = false;
    QString m_text;
    int m_typed = 0;
    // Since the pointer came to rest, then since the press.
    QElapsedTimer m_clock;
};

}  // namespace chat_typing_steps
