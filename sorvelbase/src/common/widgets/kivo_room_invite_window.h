// The window that shows what a member passes on to invite others into the
// room: room ID, subject, start time, host and password (and in the live
// form how to find it in the mini program), and the invitation text handed
// out by the copy button, in the wordings of the form shown. Built once from a
// room-information map; its texts are plain text, never markup.
//
// Hidden by its close button (not deleted); deleted when closed. Main thread.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include "platform/widget_toolkit/kivo_window.h"

class QFormLayout;
class QLabel;

class KivoRoomInviteWindow : public KivoWindow {
    Q_OBJECT
  public:
    // Keys read: "is_live", "self_name", "conference_id", "conference_subject",
    // "host_name", "start_time", "password".
    KivoRoomInviteWindow(QObject* parent, QMap<QString, QVariant> info, KivoWindow::Flags flags);

    QFormLayout* createFormLayout(QWidget* container);
    // The invitation text, from what the labels show, in the meeting wordings.
    QString getContent() const;

    // "123456789" shows as "123-456-789"; shorter IDs unchanged.
    static QString formatRoomId(const QString& id);

  signals:
    void inviteMemberRequested(QString text);

  private:
    QString idWording() const;
    QString subjectWording() const;
    // Every caption as wide as the widest; that width.
    int fitCaptions();
    // The subject and the host, elided to the value column's `valueWidth`.
    void fitValues(int valueWidth);
    QLabel* makeCaption(const QString& text, QWidget* container);
    QLabel* makeValue(const QString& text, QWidget* container);

    QString m_password;
    bool m_live = false;
    QList<QLabel*> m_captions;
    QLabel* m_heading = nullptr;
    QLabel* m_roomId = nullptr;
    QLabel* m_host = nullptr;
    QLabel* m_subject = nullptr;
    QLabel* m_startTime = nullptr;
    QLabel* m_passwordCaption = nullptr;
    QLabel* m_passwordValue = nullptr;
    QLabel* m_miniProgramCaption = nullptr;
    QLabel* m_miniProgramValue = nullptr;
    QFormLayout* m_form = nullptr;
    QMap<QString, QVariant> m_info;
};
