// One key of the hot-key window, drawn as a boxed label whose fixed size
// depends on the key name (22 high; known names have their own widths).
// Main thread only.
#pragma once

#include <QFrame>
#include <QHash>
#include <QScopedPointer>
#include <QString>

class KivoHotKeyLabel;
class QHBoxLayout;

class KivoHotKeyLabelPrivate {
  public:
    static constexpr int kHeight = 22;

    explicit KivoHotKeyLabelPrivate(KivoHotKeyLabel* label);
    // Sets the label's fixed size for `key`.
    void adjustWidth(const QString& key);
    // The width `key` gets: its table width, else 22, 50 with "Ctrl" or
    // "Delete", 90 with "Command" (case-sensitive).
    int widthOf(const QString& key) const;

    QHBoxLayout* layout = nullptr;
    QHash<QString, int> widths;
    KivoHotKeyLabel* q = nullptr;
};

class KivoHotKeyLabel : public QFrame {
    Q_OBJECT
  public:
    explicit KivoHotKeyLabel(QWidget* parent = nullptr);
    ~KivoHotKeyLabel() override;

    // Shows `key` centred, in place of whatever the label showed.
    void setKey(const QString& key);
    QString key() const { return m_key; }

  private:
    QScopedPointer<KivoHotKeyLabelPrivate> d;
    QString m_key;
};
