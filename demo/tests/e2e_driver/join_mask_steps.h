// The scripted user and the room window's join mask:
//   join_mask_failure <text>  the mask's failure page shows, with that tip
//                             (plain text), once each time it shows
//   join_mask <shown|hidden>  whether a mask shows over a room window, as it
//                             changes
//   message_dialog <text>     a room message dialog shows, once each
//   tip_centred <0|1> <text>  a demo tip shows, and whether it and the text
//                             it draws lie in the middle of its window's
//                             width (2 px either way); once each
// and the command "join_mask_retry", which clicks the failure page's link the
// way a person does: on the link's words at the end of the tip
// ("join_mask_clicked" once done, "join_mask_no_link" when no failure page
// with a link shows); "press_leave" presses the middle of the room window's
// leave button, going to whatever lies there as a person's press does
// ("leave_pressed <object name of what took it>", "leave_pressed none"
// when no leave button shows). Main thread.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QEvent>
#include <QPointer>
#include <QFontMetrics>
#include <QLabel>
#include <QStackedLayout>
#include <QTest>
#include <QTextDocument>

#include <cstdlib>

#include "common/widgets/message_dialog.h"
#include "e2e_driver/result_file.h"
#include "old_controllers/login_mask/kivo_login_mask_page.h"
#include "old_controllers/login_mask/kivo_login_mask_view.h"

namespace join_mask_steps {

class JoinMaskSteps {
  public:
    explicit JoinMaskSteps(ResultFile* out) : m_out(out), m_shown(out, "join_mask") {}

    bool handle(const QByteArray& command) {
        if (command == "press_leave") {
            pressLeave();
            return true;
        }
        if (command != "join_mask_retry")
            return false;
        QLabel* tip = failureTip();
        if (tip == nullptr || !tip->text().contains(QLatin1String("href"))) {
            m_out->write("join_mask_no_link");
            return true;
        }
        // Where a person sees it: after the layout a new tip's text queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The tip is one centred line that ends in the link.
        QTextDocument document;
        document.setHtml(tip->text());
        const QString words = document.toPlainText();
        const QString link = linkWords(tip->text());
        const QFontMetrics metrics(tip->font());
        const int left = (tip->width() - metrics.horizontalAdvance(words)) / 2;
        const QPoint at(left + metrics.horizontalAdvance(words) -
                            metrics.horizontalAdvance(link) / 2,
                        tip->height() / 2);
        QTest::mouseClick(tip, Qt::LeftButton, Qt::NoModifier, at);
        m_out->write("join_mask_clicked");
        return true;
    }

    // Every 100 ms.
    void tick() {
        readDialogsAndTips();
        bool anyShown = false;
        for (KivoLoginMaskView* mask : masks())
            anyShown = anyShown || (mask->isVisible() && !mask->isFading());
        m_shown.set(anyShown ? QStringLiteral("shown") : QStringLiteral("hidden"));
        QLabel* tip = failureTip();
        if (tip == nullptr) {
            m_failureRead = false;
            return;
        }
        if (m_failureRead)
            return;
        m_failureRead = true;
        QTextDocument document;
        document.setHtml(tip->text());
        m_out->write("join_mask_failure " + document.toPlainText());
    }

  private:
    void pressLeave() {
        QWidget* leave = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (auto* button : window->findChildren<QAbstractButton*>(QStringLiteral("quit_room_btn"))) {
                if (button->isVisible())
                    leave = button;
            }
        }
        if (leave == nullptr) {
            m_out->write("leave_pressed none");
            return;
        }
        QWidget* window = leave->window();
        const QPoint at = leave->mapTo(window, leave->rect().center());
        QWidget* under = window->childAt(at);
        if (under == nullptr)
            under = window;
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(window, at));
        m_out->write("leave_pressed " + under->objectName());
    }

    void readDialogsAndTips() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || m_read.contains(QPointer<QWidget>(window)))
                continue;
            if (auto* dialog = qobject_cast<TMessageDialog*>(window)) {
                m_read << window;
                QStringList texts;
                for (QLabel* label : dialog->findChildren<QLabel*>()) {
                    if (!label->isVisible() || label->text().isEmpty())
                        continue;
                    // As asked, on one line: the dialog breaks long ones to fit.
                    if (label->objectName() == QLatin1String("title_label"))
                        texts << dialog->title();
                    else if (label->objectName() == QLatin1String("message_label"))
                        texts << dialog->message();
                    else
                        texts << label->text();
                }
                m_out->write("message_dialog " + texts.join(' '));
            } else if (window->objectName() == QLatin1String("SvTipItem") &&
                       window->parentWidget()) {
                m_read << window;
                const QWidget* under = window->parentWidget()->window();
                // Twice the middles, so that a half pixel counts.
                const int middle = 2 * under->mapToGlobal(QPoint(0, 0)).x() + under->width();
                const int offset = 2 * window->x() + window->width() - middle;
                const int ink = inkMiddleTwice(window);
                auto* label = window->findChild<QLabel*>();
                m_out->write(QStringLiteral("tip_centred %1 %2")
                                 .arg(std::abs(offset) <= 4 && ink >= 0 &&
                                              std::abs(2 * window->x() + ink - middle) <= 4
                                          ? 1
                                          : 0)
                                 .arg(label ? label->text() : QString()));
            }
        }
    }

    // Twice the middle of what `tip` draws over its own background (its text,
    // as a person sees it), in its own x; -1 when it draws nothing.
    static int inkMiddleTwice(QWidget* tip) {
        const QImage picture = tip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (picture.isNull())
            return -1;
        const qreal ratio = picture.devicePixelRatio();
        const QRgb background = picture.pixel(1, picture.height() / 2);
        int left = -1;
        int right = -1;
        for (int x = 0; x < picture.width(); ++x) {
            for (int y = 0; y < picture.height(); ++y) {
                if (picture.pixel(x, y) != background) {
                    if (left < 0)
                        left = x;
                    right = x;
                    break;
                }
            }
        }
        return left < 0 ? -1 : qRound((left + right + 1) / ratio);
    }

    static QList<KivoLoginMaskView*> masks() {
        QList<KivoLoginMaskView*> all;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                all << window->findChildren<KivoLoginMaskView*>();
        }
        return all;
    }

    // The tip of the failure page that shows, if any.
    static QLabel* failureTip() {
        for (KivoLoginMaskView* mask : masks()) {
            if (mask->isVisible() && mask->stack()->currentWidget() == mask->failurePage())
                return mask->failurePage()->findChild<QLabel*>(QStringLiteral("tip"));
        }
        return nullptr;
    }

    // The words of the rich text's link: the text inside its <a> element.
    static QString linkWords(const QString& html) {
        const int anchor = html.indexOf(QLatin1String("<a "));
        const int end = html.indexOf(QLatin1String("</a>"), anchor);
        if (anchor < 0 || end < 0)
            return QString();
        QTextDocument document;
        document.setHtml(html.mid(anchor, end + 4 - anchor));
        return document.toPlainText();
    }

    ResultFile* m_out;
    ChangeLine m_shown;
    // Windows read once; a later one may be made at a gone one's address.
    QList<QPointer<QWidget>> m_read;
    bool m_failureRead = false;
};

}  // namespace join_mask_steps
