// A borderless tool button that shows the network-signal icon of a quality
// (0 best, 1 good, 2 average, anything else bad). Main thread only.
#pragma once

#include <QString>
#include <QVariantMap>

#include "platform/widget_toolkit/kivo_tool_button.h"

class KivoSignalButton : public KivoToolButton {
    Q_OBJECT
  public:
    explicit KivoSignalButton(QWidget* parent = nullptr);

    int quality() const { return m_quality; }

    bool isIconVaild() const override;
    // The icon comes from the quality alone.
    void setIconName(const QString&) override {}
    void enableHighlight(bool) override {}
    QPixmap normalPixmap() const override;
    QPixmap selectedPixmap() const override;
    QPixmap highlightPixmap() const override;

    void connectAttachedUser() {}
    void disconnectAttachedUser() {}

  public slots:
    void attachUserStream(const QString& userId, bool main);
    void onPlayStateChanged(int, int) {}
    void onQualityChanged(int signal);
    void onQualityDetailUpdated(QVariantMap) {}

  private:
    QString m_userId;
    bool m_mainStream = true;
    int m_quality = 3;
};
