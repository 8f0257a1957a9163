#include "platform/widget_toolkit/kivo_themer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include "platform/widget_toolkit/kivo_theme_names.h"

namespace {

constexpr int kSpriteCell = 96;

QPixmap filled(QSize size, const QColor& color) {
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

// Placeholder signal bars: `bars` of four lit.
QPixmap signalIcon(int bars) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    for (int i = 0; i < 4; ++i) {
        const int height = 4 + i * 4;
        painter.fillRect(i * 4, 16 - height, 3, height, i < bars ? QColor(0x2bb673) : Qt::gray);
    }
    return pixmap;
}

// A distinct, stable colour per name, so tests can tell placeholders apart.
QPixmap placeholderIcon(const char* name) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(2, 2, 20, 20,
                     QColor::fromHsv(static_cast<int>(qHash(QByteArray(name)) % 360), 160, 220));
    return pixmap;
}

QPixmap closeIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::darkGray, 2));
    painter.drawLine(3, 3, 13, 13);
    painter.drawLine(13, 3, 3, 13);
    return pixmap;
}

QPixmap spinnerSprite() {
    QPixmap sprite(8 * kSpriteCell, 9 * kSpriteCell);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x2b6cf6), 8));
    for (int column = 0; column < 8; ++column) {
        for (int row = 0; row < 9; ++row) {
            const QRect cell(column * kSpriteCell + 16, row * kSpriteCell + 16, 64, 64);
            painter.drawArc(cell, (column * 9 + row) * 10 * 16, 270 * 16);
        }
    }
    return sprite;
}

}  // namespace

void KivoIconTable::setIcon(const QString& name, const QPixmap& normal) {
    m_icons.insert(name, normal);
}

QPixmap KivoIconTable::truncateIcon(const QString& name, QIcon::Mode mode) const {
    const QPixmap normal = m_icons.value(name);
    if (normal.isNull() || mode == QIcon::Normal || mode == QIcon::Active ||
        mode == QIcon::Selected) {
        return normal;
    }
    return QIcon(normal).pixmap(normal.size(), QIcon::Disabled);
}

KivoThemer* KivoThemer::instance() {
    static KivoThemer themer;
    return &themer;
}

KivoThemer::KivoThemer() {
    Q_INIT_RESOURCE(kivo_theme);
    // One sheet per file, keyed by its name: "common" and one per object name.
    const QDir sheets(QStringLiteral(":/kivo_theme"), QStringLiteral("*.qss"));
    for (const QFileInfo& info : sheets.entryInfoList(QDir::Files)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            m_sheets.insert(info.completeBaseName(), QString::fromUtf8(file.readAll()));
    }
    KivoIconTable signal;
    signal.setIcon(Theme::Icon::kSignalBest, signalIcon(4));
    signal.setIcon(Theme::Icon::kSignalGood, signalIcon(3));
    signal.setIcon(Theme::Icon::kSignalAverage, signalIcon(2));
    signal.setIcon(Theme::Icon::kSignalBad, signalIcon(1));
    m_tables.emplace(QString::fromLatin1(Theme::IconTable::kSignal), signal);
    m_icons.setIcon(Theme::Icon::kGeneralClose, closeIcon());
    m_icons.setIcon(Theme::Icon::kCameraDisabledSettings, filled(QSize(64, 48), Qt::darkGray));
    m_icons.setIcon(Theme::Icon::kLoadingAnimationSprite, spinnerSprite());
    m_icons.setIcon(Theme::Icon::kSeatingVideoTeacherDefault,
                    filled(QSize(48, 48), QColor(0x3d7eff)));
    m_icons.setIcon(Theme::Icon::kCameraError, filled(QSize(48, 48), QColor(0xe0463c)));
    for (const char* name : Theme::Icon::kRoomFrameIcons)
        m_icons.setIcon(name, placeholderIcon(name));
    m_items.insert(Theme::Color::kDominant, QStringLiteral("#2b6cf6"));
    m_items.insert(Theme::Color::kHighlight, QStringLiteral("#5b8fff"));
    m_items.insert(Theme::Color::kNormal, QStringLiteral("#8c8f99"));
    m_items.insert(Theme::Color::kText1, QStringLiteral("#e6e8ed"));
    m_items.insert(Theme::Color::kToolbarTextChecked, QStringLiteral("#2b6cf6"));
    m_items.insert(Theme::Color::kWidget8, QStringLiteral("#1f2024"));
    addVideoTileIcons();
}

bool KivoThemer::queryIconInfo(const QString& name, QSize& size, bool& scalable) const {
    const QPixmap icon = m_icons.truncateIcon(name, QIcon::Normal);
    scalable = false;
    if (icon.isNull())
        return false;
    size = icon.size() / icon.devicePixelRatio();
    return true;
}

void KivoThemer::addVideoTileIcons() {
    const QColor grey(0x8a8d99);
    for (const char* name : {Theme::Icon::kSeatMicWave, Theme::Icon::kSeatMic, Theme::Icon::kSeatCamera,
                             Theme::Icon::kSeatMore})
        m_icons.setIcon(name, filled(QSize(12, 12), grey));
    m_icons.setIcon(Theme::Icon::kPureVideoModeMicNameWave, filled(QSize(16, 16), grey));
    for (const char* name : {Theme::Icon::kPureVideoModeMicWave, Theme::Icon::kPureVideoModeMic,
                             Theme::Icon::kPureVideoModeCamera, Theme::Icon::kSyncLayoutSurfaceMore})
        m_icons.setIcon(name, filled(QSize(24, 24), grey));
    m_icons.setIcon(Theme::Icon::kSaveFlowNetwork, filled(QSize(16, 16), QColor(0xfc7802)));
    m_icons.setIcon(Theme::Icon::kPureVideoEmpty, filled(QSize(80, 80), grey));
    m_icons.setIcon(Theme::Icon::kVideoSeatsEmpty, filled(QSize(50, 50), grey));
    m_icons.setIcon(Theme::Icon::kLargeWaitSeats, filled(QSize(64, 64), grey));
    m_icons.setIcon(Theme::Icon::kLargeWaitSharing, filled(QSize(150, 150), grey));
}

void KivoThemer::setThemeItem(const QString& key, const QString& value) {
    m_items.insert(key, value);
    emit themeChanged(QColor::isValidColor(value), QStringList{key});
}

bool KivoThemer::queryStyleSheet(const QString& key, QString& sheet) const {
    const auto found = m_sheets.constFind(key);
    if (found == m_sheets.constEnd())
        return false;
    sheet = found.value();
    return true;
}

const KivoIconTable* KivoThemer::queryIconTable(const QString& name) const {
    const auto found = m_tables.find(name);
    return found == m_tables.end() ? nullptr : &found->second;
}

QPixmap KivoThemer::truncateIcon(const QString& name, QIcon::Mode mode) const {
    return m_icons.truncateIcon(name, mode);
}

void KivoThemer::setStyleSheet(const QString& key, const QString& sheet) {
    m_sheets.insert(key, sheet);
}

void KivoThemer::removeStyleSheet(const QString& key) {
    m_sheets.remove(key);
}

void KivoThemer::setIconTable(const QString& name, const KivoIconTable& table) {
    m_tables[name] = table;
}

void KivoThemer::removeIconTable(const QString& name) {
    m_tables.erase(name);
}

void KivoThemer::setIcon(const QString& name, const QPixmap& pixmap) {
    m_icons.setIcon(name, pixmap);
}

void KivoThemer::removeIcon(const QString& name) {
    m_icons.setIcon(name, QPixmap());
}
