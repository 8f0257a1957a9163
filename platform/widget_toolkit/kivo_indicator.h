// A heads-up notice: a short text on a rounded plate over a widget, shown for
// a set time and then hidden, emitting `finished` exactly once. Drawn inside
// a parent widget, a text too wide for it takes more lines, broken between
// words, and the plate grows: no sentence is cut at the parent's edges. A duration
// of 0 keeps it shown until it is closed (a busy notice, with the busy
// icon spinning beside its text). Placement
// comes from KivoWidget (centre or top centre of the parent, with an offset).
// Made for a parent widget it is a child drawn inside that widget; for any
// other parent object it is a frameless top-level notice that goes away with
// that object. The caller deletes it after `finished`. Main thread only.
#pragma once

#include <QString>
#include <QTimer>

#include "platform/widget_toolkit/kivo_widget.h"

class KivoSpinner;

class KivoIndicator : public KivoWidget {
    Q_OBJECT
  public:
    // Look of the plate: information and error notices differ in colour.
    enum Level : int {
        kLevelPlain = 0,
        kLevelInformation = 5,
        kLevelError = 6,
    };
    enum Style : int {
        kStyleDefault = 0,
        kStyleToolTip = 1,
        // A notice of work in progress, kept until closed.
        kStyleBusy = 4,
    };
    enum IconType : int {
        kIconNone = 0,
        kIconBusy = 1,
    };
    static constexpr int kDefaultHUDDurationMs = 2000;

    static KivoIndicator* createInstanceForToolTip(Level level, Style style, QObject* parent);
    // The same notice; the name the busy notices are made by.
    static KivoIndicator* createInstance(Level level, Style style, QObject* parent) {
        return createInstanceForToolTip(level, style, parent);
    }
    ~KivoIndicator() override;

    void setText(const QString& text);
    QString text() const { return m_text; }
    // The text as drawn, in the contents rectangle: broken into lines where
    // one line would not fit the parent's width.
    QString shownText() const;
    // The width of the part of its parent the notice keeps to (beside a
    // panel open there); its text wraps within it. 0: the parent's width.
    void setBandWidth(int pixels);
    // kIconBusy puts a spinning busy sign before the text.
    void setIcon(int iconType);
    bool isBusy() const;
    // The time from showing to `finished`; a change while it is shown starts
    // the time again. Negative values count as 0.
    void setHUDDuration(int milliseconds);
    int hudDuration() const { return m_timer.interval(); }
    Level level() const { return m_level; }
    Style style() const { return m_style; }
    bool isFinished() const { return m_finished; }
    // Ends it before its time (its state is over): hidden, `finished` once.
    void finish();

    QSize sizeHint() const override;

  signals:
    void finished();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    KivoIndicator(Level level, Style style, QWidget* parentWidget);
    // The busy sign and its gap before the text; 0 without the sign.
    int busySignWidth() const;

    Level m_level;
    Style m_style;
    QString m_text;
    QTimer m_timer;
    KivoSpinner* m_busySign = nullptr;
    bool m_finished = false;
    int m_bandWidth = 0;
};
