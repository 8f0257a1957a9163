// Keyboard shortcuts of a room window, keyed by the text of their key
// sequence ("Esc", "Space", ...), each activation reported as
// hotKeyRequested(text). Starts with "Esc" and "Space" enabled.
//
// Shortcuts are made only when the parent is a widget (they fire while its
// window is active); the collection owns them. Main thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QVector>

class QShortcut;

class KivoRoomHotKeyCollection : public QObject {
    Q_OBJECT
  public:
    explicit KivoRoomHotKeyCollection(QObject* parent);
    ~KivoRoomHotKeyCollection() override;

    // Enables or disables every shortcut of `key`, adding a shortcut when
    // there is none; with `remove`, disabling destroys them instead (and
    // adds nothing for a key that is not held).
    void enableHotKey(const QString& key, bool enable, bool remove);
    int count() const { return m_shortcuts.size(); }
    QVector<QShortcut*> shortcuts() const { return m_shortcuts; }

  signals:
    void hotKeyRequested(const QString& key);

  public slots:
    void onHotKeyActivated();

  private:
    QVector<QShortcut*> m_shortcuts;
};
