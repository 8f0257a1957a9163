// The desktop video window's parts and state machine.
#pragma once

#include <functional>

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>

class QHistoryState;
class QLayoutItem;
class QState;
class QStateMachine;
class QVBoxLayout;
class QWidget;
class KivoDesktopVideoWindow;
class KivoPlacedToolButton;
class KivoVideoPlayerPool;
class KivoVideoSourceModel;
class KivoVideoSourcePlayer;

// A QObject child of the window, so it is destroyed with it. The fields are public because the
// window's methods and the state handlers work on them together.
class KivoDesktopVideoWindowPrivate : public QObject {
    Q_OBJECT

  public:
    explicit KivoDesktopVideoWindowPrivate(KivoDesktopVideoWindow* window);

    void buildStateMachine();
    void relayout(int count);
    void updateShownRange(int count);
    void placePageButtons(int count);
    void placePageButtonGeometry();
    void addPlayer();
    void deleteItem(QLayoutItem* item);
    void attach(KivoVideoSourcePlayer* player, const QSharedPointer<KivoVideoSourceModel>& source);
    void setContentHeight(int height);
    // The folded mode button's text, counting the last refresh's sources.
    QString foldedText() const;

    KivoDesktopVideoWindow* q = nullptr;
    QVBoxLayout* playersLayout = nullptr;
    QWidget* container = nullptr;
    KivoPlacedToolButton* foldButton = nullptr;
    KivoPlacedToolButton* pageUpButton = nullptr;
    KivoPlacedToolButton* pageDownButton = nullptr;
    KivoPlacedToolButton* modeButton = nullptr;
    // Inclusive source indexes of the page; 0 and -1 stand for an empty list.
    QPair<int, int> shownRange{0, 0};
    // Null while there is no own source, which empties the only-self view.
    QSharedPointer<KivoVideoSourceModel> ownSource;
    // A KivoDesktopVideoWindow::DisplayMode value. The initial 1 is kOnlySelf, in agreement with
    // the machine's starting state; noAnyOneState leaves the value alone.
    int displayMode = 1;
    // Tiles per page; the pool keeps the size this had at construction.
    int maxDisplayCount = 4;
    int tileWidth = 256;
    int tileHeight = 140;
    QStateMachine* stateMachine = nullptr;
    std::function<bool(const QString&)> isHost;
    std::function<bool(const QString&)> isAdmin;
    // Appended to by attach() and cleared before a view is filled again and on folding.
    QStringList shownSourceIds;
    KivoVideoPlayerPool* pool = nullptr;
    // The sources of the last refresh: the folded button counts them.
    int lastSourceCount = 0;

    // The states, for the owner's tests.
    QState* noAnyOneState = nullptr;
    QState* someOneHasState = nullptr;
    QState* foldedState = nullptr;
    QState* showAllState = nullptr;
    QState* onlySelfState = nullptr;
    QState* hasOwnSourceState = nullptr;
    QState* noOwnSourceState = nullptr;
    QHistoryState* someOneHasHistory = nullptr;

  signals:
    // Inputs of the state machine, emitted by this class and the window; each takes effect only in
    // states that have a transition for it.
    void noAnyOneStateRequest();
    void someOneHasRequest();
    void noSourceOfItsOwnRequest();
    void hasSourceOfItsOwnRequest();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

};
