// KivoVideoSourceModel: the model behind a video tile. It keeps the latest
// frame of one producer (implicitly shared, never copied here) with what the
// tile and its overlay show about it: presentation, state, sound level,
// resolution, quality, icons, actions and one small-zone flag per tile.
// Tiles pull the frame when they paint; nothing is pushed to them.
//
// Always created into a QSharedPointer. Main thread only.
#pragma once

#include <QAction>
#include <QEnableSharedFromThis>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QSize>
#include <QString>

class KivoVideoSourceModelPrivate;

class KivoVideoSourceModel : public QObject, public QEnableSharedFromThis<KivoVideoSourceModel> {
    Q_OBJECT

  public:
    enum SourceState : int {
        kSourceStateNormal = 0,   // set whenever a non-null frame is stored
        kSourceStateInitial = 1,  // a new or reused source
        kSourceStateError = 2,    // device error or placeholder: tiles draw the icon
    };

    explicit KivoVideoSourceModel(QObject* parent = nullptr, bool closeable = false);
    ~KivoVideoSourceModel() override;

    void init(const QString& id, const QString& name, const QString& description);
    const QString& id() const;
    const QString& name() const;
    const QString& description() const;
    void setDescription(const QString& description);

    // A plain base source is never valid: it needs a type and an ID.
    virtual bool isValid() const;
    virtual int type() const { return 0; }

    void setSourceState(SourceState state);
    SourceState sourceState() const;
    void enableMirror(bool enable);
    bool isMirrorEnabled() const;
    void setWeight(qint64 weight);
    qint64 weight() const;
    // An audio-only source ignores incoming frames and keeps the one it had.
    void setAudioOnly(bool audioOnly);
    bool isAudioOnly() const;

    void setCloseable(bool closeable);
    // Null unless closeable; its data is the source ID.
    QAction* closeAction() const;
    QSharedPointer<QAction> action(const QString& name) const;
    // The action of that name, created (parentless, named) when missing.
    QSharedPointer<QAction> addAction(const QString& name);
    // Replaces any action of the name; nothing for an empty name or a null action.
    void addAction(const QString& name, QSharedPointer<QAction> action);
    void removeAction(const QString& name);
    // Index -1 asks whether any mark is set.
    void setChecked(int index, bool checked);
    bool isChecked(int index) const;

    void updateFrame(const QImage& frame, quint64 timestamp);
    // False, outputs untouched, unless presented or keeping the last frame;
    // else whether the stored frame is not null.
    virtual bool currentFrame(QImage& frame, qint64& timestamp, bool ignored) const;
    virtual bool isKeepLastFrame() const;
    // A non-null `frame` becomes the current one, timestamp 0.
    virtual void keepLastFrame(bool keep, const QImage& frame);

    // Emits presentStateChanged on every call.
    void setPresented(bool presented);
    bool isPresented() const;
    virtual bool startPresent();
    virtual bool stopPresent();

    // False for a null, empty or unchanged size.
    bool setResolution(const QSize& resolution);
    virtual QSize currentResolution() const;
    virtual float currentSoundLevel() const;
    virtual bool currentSoundLevelAboveThreshold() const;
    virtual int currentQuality() const;
    void setStatString(const QString& text);
    virtual QString currentStatString() const;
    void setBackgroundIconName(const QString& name);
    const QString& backgroundIconName() const;

    // True when every tile that reported a flag shows the source small
    // (true when none reported).
    bool isAllPlayerInSmallView() const;
    // False only when tiles reported and none of them is on screen.
    bool isOnScreen() const;

    KivoVideoSourceModelPrivate* d_func() const { return d_ptr.data(); }

  signals:
    void presentStateChanged(bool start);
    void isAllPlayerInSmallViewChanged(bool smallView);
    void onScreenChanged(bool onScreen);
    void networkQualityChanged(bool good);

  protected slots:
    void updateSoundLevel(float soundLevel, bool aboveThreshold);
    void updateResolution(QSize resolution);
    void setQuality(int quality);

  protected:
    virtual void onResolutionChanged(const QSize&) {}
    virtual void onDescriptionChanged(const QString&) {}

  private:
    QScopedPointer<KivoVideoSourceModelPrivate> d_ptr;
};

using KivoVideoSourceModelSharedPointer = QSharedPointer<KivoVideoSourceModel>;
Q_DECLARE_METATYPE(KivoVideoSourceModelSharedPointer)
