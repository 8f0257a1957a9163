// Base of every page of the settings window: a key and a title for the page
// container, the two building steps the container calls (setupUi once, then
// retranslateUi on every language pass), a hook for becoming the current
// page, a request for a top tip over the window, opening a folder, and small
// "i" buttons that open and close a pop-up explanation.
//
// Subclasses set `m_pageKey` in their constructor and build nothing there.
// Owned by the container's page stack; main thread only.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class KivoToolButton;

class KivoSettingsPage : public QWidget {
    Q_OBJECT
  public:
    explicit KivoSettingsPage(QWidget* parent);
    ~KivoSettingsPage() override;

    virtual const QString& name() const { return m_pageKey; }
    virtual QString title() const { return m_pageTitle; }
    virtual void setupUi() {}
    // Overrides test each control for null: they may run before setupUi.
    virtual void retranslateUi() {}
    virtual void onPageActivated() {}

    // An "i" button (a child of `anchor`, for the caller's layout) and its
    // hidden pop-up of `size` holding `text`. A click toggles the first
    // pop-up of `tipType` on the page 100 ms later; with exactly
    // Qt::AlignTop it is first placed centred 5 pixels above the button.
    KivoToolButton* createTipButton(QWidget* anchor,
                                    const QString& tipType,
                                    const QString& text,
                                    Qt::Alignment alignment,
                                    QSize size);

  signals:
    // `type` is the toolkit's top-tip kind.
    void tipRequest(QString tip, int type);

  protected:
    // Opens `folder` in the desktop's file browser; where none opens it
    // (no file manager) the page asks for a tip that says where it is.
    void openFolder(const QString& folder);

    QString m_pageKey;
    QString m_pageTitle;

  private:
    void toggleTip(QWidget* anchor, QWidget* button, const QString& tipType, Qt::Alignment alignment);
};
