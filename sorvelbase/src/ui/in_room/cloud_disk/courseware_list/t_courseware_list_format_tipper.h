// The panel over the cloud-disk list that tells which files may be
// uploaded; the page shows it and it hides itself when the pointer leaves.
// Main thread only.
#pragma once

#include "platform/widget_toolkit/kivo_widget.h"

class QLabel;

namespace sorvel::inroom::ui {

class TCoursewareListFormatTipper : public KivoWidget {
    Q_OBJECT
  public:
    // The animated-slides size the panel names until the page tells another.
    static constexpr int kDefaultMaxFileSizeMiB = 20;

    explicit TCoursewareListFormatTipper(QWidget* parent = nullptr);

    void setMaxFileSize(int mebibytes);
    void retranslateUi() override {}

  protected:
    void leaveEvent(QEvent* event) override;

  private:
    QWidget* createSplitLine();
    QWidget* createFormatPannel(const QString& text);

    QLabel* m_sizeText = nullptr;
};

}  // namespace sorvel::inroom::ui
