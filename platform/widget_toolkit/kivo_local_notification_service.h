// System notifications of the application. The back-end here keeps the
// scheduled and delivered notifications in the process (there is no desktop
// notification service to rely on); whoever shows them, or a test, reports
// the user's answer with fireNotification, which emits notificationFired.
// Main thread only.
#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

struct KivoLocalNotification {
    QString identifier;
    QDateTime fireTime;
    QString title;
    QString body;  // plain text
    QString actionButtonTitle;
    QString otherButtonTitle;
    int userInfo = 0;
};

class KivoLocalNotificationService : public QObject {
    Q_OBJECT
  public:
    static KivoLocalNotificationService* instance();

    // Replaces a notification with the same identifier.
    void scheduleNotification(const QString& identifier,
                              const QDateTime& fireTime,
                              const QString& title,
                              const QString& body,
                              const QString& actionButtonTitle,
                              const QString& otherButtonTitle,
                              int userInfo);
    void removeDeliveredNotification(const QString& identifier);
    void cancelAllDeliveredNotifications();
    QList<KivoLocalNotification> deliveredNotifications() const { return m_delivered; }
    bool isDelivered(const QString& identifier) const;

    // The user answered `identifier` (activated: the action button). Emits
    // notificationFired, also for an identifier no longer delivered.
    void fireNotification(const QString& identifier, bool activated);

  signals:
    void notificationFired(const QString& identifier, bool activated);

  private:
    KivoLocalNotificationService() = default;
    int indexOf(const QString& identifier) const;

    QList<KivoLocalNotification> m_delivered;
};
