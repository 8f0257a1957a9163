// Paints a row of the open-shares drop-down: the shortened title (blue on
// the current share), the hover (the list's hover row) and selection
// highlight across the whole row, the whole title as the tool tip of a
// shortened one, four wave bars on
// a playing media file (their level is handed in by the view's animation)
// and the pause icon on the user's own playing media file, which is also
// where a click asks for the pause.
//
// A child of its list; main thread only.
#pragma once

#include <QFont>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QStyledItemDelegate>

class TShareModel;

class KivoCurrentSharingModuleList;
class KivoCurrentSharingModuleListModel;

class KivoCurrentSharingModuleListDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    static constexpr int kTitleLeft = 18;
    static constexpr int kTitleWidth = 220;
    // The title's width on the user's own playing media file, leaving room
    // for the bars and the pause icon.
    static constexpr int kPlayingTitleWidth = 172;
    // Another member's playing media file: room for the bars within the
    // 248-px column (after a 220-px title the last bar fell outside it).
    static constexpr int kOtherPlayingTitleWidth = 196;
    static constexpr int kPauseOffset = 34;
    static constexpr int kIconSize = 20;

    explicit KivoCurrentSharingModuleListDelegate(QObject* parent = nullptr);

    void setView(KivoCurrentSharingModuleList* list);
    void setViewModel(KivoCurrentSharingModuleListModel* model);
    // Inserts or replaces the wave level (0 to 6) of a share.
    void updateAudioWaveValue(qulonglong shareId, int value);
    int audioWaveValue(qulonglong shareId) const { return m_waves.value(shareId, 0); }
    // `position` in the list's viewport: inside the pause icon's 20-px column
    // of the user's own media-file row, while the list is writable.
    bool isMediaFilePauseClicked(const QPoint& position, int row) const;

    void paint(QPainter* painter,
               const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event,
                   QAbstractItemView* view,
                   const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  private:
    // The title's room in the row.
    int titleWidth(const QSharedPointer<TShareModel>& share, int row) const;
    QString shownTitle(const QSharedPointer<TShareModel>& share, int row, const QFont& font) const;

    QMap<qulonglong, int> m_waves;
    QPixmap m_pauseNormal;
    QPixmap m_pauseSelected;
    QPixmap m_pauseActive;
    QFont m_font;
    QPointer<KivoCurrentSharingModuleList> m_list;
    QPointer<KivoCurrentSharingModuleListModel> m_model;
};
