// The scripted user's invitation, as a person opens and copies it:
//   "invite"  clicks the bottom tool bar's invite button, then, once the
//             invitation window shows, its copy button
// and what the window shows and hands out:
//   invite_row <caption>|<value>|<whole 1|0>  each row of the form, top to
//                                             bottom; whole: the value's text
//                                             fits its label
//   invite_copied <text>                      the clipboard's text after the
//                                             copy, its line feeds as " / "
//                                             and tabs as " "
// The window is saved as SHOTS/<role>_invite.png before the copy. Main thread.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"

namespace invite_steps {

class InviteSteps {
  public:
    InviteSteps(ResultFile* out, const QString& shots, const QString& role)
        : m_out(out), m_picture(QStringLiteral("%1/%2_invite.png").arg(shots, role)) {}

    bool handle(const QByteArray& command) {
        if (command != "invite")
            return false;
        m_step = kClickInvite;
        return true;
    }

    void tick() {
        if (m_step == kClickInvite) {
            if (auto* invite = room_watch::findShown<QAbstractButton>("invite")) {
                QApplication::clipboard()->clear();
                invite->click();
                m_step = kReadWindow;
            }
        } else if (m_step == kReadWindow) {
            QWidget* window = shownWindow();
            auto* form = window ? window->findChild<QFormLayout*>() : nullptr;
            auto* copy = window ? window->findChild<QAbstractButton*>("copy_text_button") : nullptr;
            if (form == nullptr || copy == nullptr)
                return;
            for (int row = 0; row < form->rowCount(); ++row)
                writeRow(form, row);
            window->grab().save(m_picture);
            copy->click();
            m_step = kReadClipboard;
        } else if (m_step == kReadClipboard) {
            const QString copied = QApplication::clipboard()->text();
            if (copied.isEmpty())
                return;
            m_out->write("invite_copied " + QString(copied)
                                                .replace(QLatin1Char('\n'), QStringLiteral(" / "))
                                                .replace(QLatin1Char('\t'), QLatin1Char(' ')));
            m_step = kDone;
        }
    }

  private:
    enum Step { kDone, kClickInvite, kReadWindow, kReadClipboard };

    static QWidget* shownWindow() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->objectName() == QLatin1String("room_share_window"))
                return window;
        }
        return nullptr;
    }

    void writeRow(QFormLayout* form, int row) {
        QLayoutItem* captionItem = form->itemAt(row, QFormLayout::LabelRole);
        QLayoutItem* valueItem = form->itemAt(row, QFormLayout::FieldRole);
        auto* caption = captionItem ? qobject_cast<QLabel*>(captionItem->widget()) : nullptr;
        auto* value = valueItem ? qobject_cast<QLabel*>(valueItem->widget()) : nullptr;
        if (caption == nullptr || value == nullptr)
            return;
        const int needed = QFontMetrics(value->font()).horizontalAdvance(value->text());
        const bool whole = value->wordWrap() || needed <= value->contentsRect().width();
        m_out->write(QStringLiteral("invite_row %1|%2|%3")
                         .arg(caption->text(), value->text(), whole ? "1" : "0"));
    }

    ResultFile* m_out;
    QString m_picture;
    Step m_step = kDone;
};

}  // namespace invite_steps
