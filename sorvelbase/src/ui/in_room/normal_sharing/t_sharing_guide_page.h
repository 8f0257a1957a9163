// TSharingGuidePage: what the sharing area shows while nothing is shared:
// to a member who may share, a title and up to four buttons (file,
// whiteboard, screen, media file); to one who may not, a waiting title and
// tip. The buttons stand in one centred row, or in two where the page is
// too narrow for one (a panel open beside the sharing area). Each button
// reports its click by a signal; the page acts on nothing itself. Main
// thread only.
#pragma once

#include <QFlags>
#include <QVector>

#include "platform/widget_toolkit/kivo_widget.h"

class KivoToolButton;
class QGridLayout;
class QLabel;

namespace sorvel {
namespace inroom {
namespace ui {

class TSharingGuidePage : public KivoWidget {
    Q_OBJECT

  public:
    enum Mode : int { kModeSharing = 0, kModeWaiting = 1 };
    enum Feature : int {
        kFeatureFile = 1,
        kFeatureWhiteboard = 2,
        kFeatureScreen = 4,
        kFeatureMedia = 8,
    };
    Q_DECLARE_FLAGS(FeatureSupport, Feature)

    explicit TSharingGuidePage(QWidget* parent = nullptr);
    ~TSharingGuidePage() override;

    // Values other than the two modes change nothing.
    void switchMode(Mode mode);
    // Shows exactly the buttons whose bits are set.
    void setFeaturesSupport(FeatureSupport features);

    QLabel* title() const { return m_title; }
    QLabel* tips() const { return m_tips; }
    QWidget* buttonRow() const { return m_buttonRow; }
    // In the order of the bits: file, whiteboard, screen, media.
    KivoToolButton* button(Feature feature) const;

  signals:
    void openCoursewareTrigger(bool checked);
    void openWhiteboardTrigger(bool checked);
    void screenSharingTrigger(bool checked);
    void mediaPlayerTrigger(bool checked);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The shown buttons in one centred row where the page is wide enough,
    // else in two.
    void fitButtons();

    QLabel* m_title = nullptr;
    QLabel* m_tips = nullptr;
    QWidget* m_buttonRow = nullptr;
    KivoToolButton* m_buttons[4] = {};
    QGridLayout* m_buttonGrid = nullptr;
    QVector<KivoToolButton*> m_placed;
    int m_perRow = -1;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel

Q_DECLARE_OPERATORS_FOR_FLAGS(sorvel::inroom::ui::TSharingGuidePage::FeatureSupport)
