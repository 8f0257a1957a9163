// The room's keyboard shortcuts in three columns of groups: a description on
// the left of each row, its keys in boxed labels on the right. It only shows
// them; the room binds them elsewhere. Built complete by the constructor
// (texts read then), destroyed when closed. Main thread only.
#pragma once

#include <QList>
#include <QStringList>

#include "platform/widget_toolkit/kivo_window.h"

class KivoHotKeyLabel;
class KivoToolButton;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

class KivoHotKeyWindow : public KivoWindow {
    Q_OBJECT
  public:
    static constexpr int kWidth = 740;
    static constexpr int kHeight = 483;

    // The window is top-level; it goes with `parent` (may be null).
    KivoHotKeyWindow(QObject* parent, KivoWindow::Flags flags);
    ~KivoHotKeyWindow() override;

    KivoToolButton* closeButton() const { return m_closeButton; }

  private:
    QVBoxLayout* createLeftLayout();
    QVBoxLayout* createMidLayout();
    QVBoxLayout* createRightLayout();
    QVBoxLayout* createLeftVLayout1();
    QVBoxLayout* createLeftVLayout2();
    QVBoxLayout* createLeftVLayout3();
    QVBoxLayout* createMidVLayout1();
    QVBoxLayout* createMidVLayout2();
    QVBoxLayout* createRightVLayout1();
    QVBoxLayout* createRightVLayout2();
    QVBoxLayout* createRightVLayout3();
    QVBoxLayout* createRightVLayout4();
    // A group of rows with one key each.
    QVBoxLayout* createGroup(const QStringList& descriptions, const QStringList& keys);

    void initLabelList(QList<KivoHotKeyLabel*>& labels, const QStringList& keys);
    void initHBoxLayoutList(QList<QHBoxLayout*>& keyLayouts, const QList<KivoHotKeyLabel*>& labels);
    void initVBoxLayout(QVBoxLayout* groupLayout,
                        const QList<QHBoxLayout*>& keyLayouts,
                        const QStringList& descriptions);
    static QString addColon(const QString& text);
    static QWidget* createSeparator();

    KivoToolButton* m_closeButton = nullptr;
};
