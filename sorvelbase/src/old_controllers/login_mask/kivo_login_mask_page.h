// One page of the join mask: an icon row (a themed icon or, for "progress",
// a busy spinner) over a tip text that may end in a link. Main thread only;
// owned by its Qt parent.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/widget_toolkit/kivo_spinner.h"

class KivoLoginMaskPage : public QWidget {
    Q_OBJECT
  public:
    explicit KivoLoginMaskPage(QWidget* parent = nullptr);
    ~KivoLoginMaskPage() override;

    void setIcon(const QString& name);
    // Shown as plain text.
    void setTip(const QString& text);
    // `text` followed by a link to `link` reading `linkText`; a text that
    // already ends in the link text loses that ending first.
    void setTip(const QString& text, const QString& link, const QString& linkText);
    // The rich text of such a tip; text, link and link text are escaped.
    QString makeTipWithLink(const QString& text,
                            const QString& link,
                            const QString& linkText) const;

    KivoSpinner* spinner() const { return m_spinner; }

  signals:
    void sigTextLinkActive(const QString& link);

  private:
    QPointer<KivoSpinner> m_spinner;
};
