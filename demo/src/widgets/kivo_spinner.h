// The demo's busy indicator: a ring of fading bars that turns, centred on
// its parent, which it disables while spinning. Hidden until start().
// GUI thread. (The widget toolkit has a spinner of the same name, hence
// the namespace.)
#pragma once

#include <QColor>
#include <QScopedPointer>
#include <QWidget>

namespace kivo_halla_demo {

class KivoSpinnerPrivate;

class KivoSpinner : public QWidget {
    Q_OBJECT

  public:
    KivoSpinner(QWidget* parent, bool centerOnParent, bool disableParentWhenSpinning);
    KivoSpinner(Qt::WindowModality modality,
                QWidget* parent,
                bool centerOnParent,
                bool disableParentWhenSpinning);
    ~KivoSpinner() override;

    bool isSpinning() const;
    void setColor(const QColor& color);
    QColor color() const;
    // Clamped to 0 … 100.
    void setRoundness(double roundness);
    double roundness() const;
    void setMinimumTrailOpacity(double opacity);
    double minimumTrailOpacity() const;
    void setTrailFadePercentage(double percentage);
    double trailFadePercentage() const;
    void setRevolutionsPerSecond(double revolutions);
    double revolutionsPersSecond() const;
    void setNumberOfLines(int lines);
    int numberOfLines() const;
    void setLineLength(int length);
    int lineLength() const;
    void setLineWidth(int width);
    int lineWidth() const;
    void setInnerRadius(int radius);
    int innerRadius() const;
    void setOffset(const QPoint& offset);
    void setDisableParentWhenSpinning(bool disable);
    int timerInterval() const;

    // The colour of the bar `distance` bars behind the leading one.
    static QColor currentLineColor(int distance,
                                   int lines,
                                   double trailFadePercentage,
                                   double minimumTrailOpacity,
                                   QColor color);

  public slots:
    void start();
    void stop();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    friend class KivoSpinnerPrivate;
    QScopedPointer<KivoSpinnerPrivate> d;
};

}  // namespace kivo_halla_demo
