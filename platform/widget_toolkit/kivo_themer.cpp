/*
 * Keeps the UI's style sheets, colour items and icons by name, filled from the compiled-in
 * resources when the single themer is first asked for. SVG icons are only registered as paths
 * then; the first lookup of a name draws its file and moves the result to the finished icons.
 * Listed names without a file get a placeholder, so that pass must follow the folder scan. Later
 * setters overwrite entries by name, and of them only setThemeItem emits a signal.
 */
#include "platform/widget_toolkit/kivo_themer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>

#include "platform/widget_toolkit/kivo_theme_names.h"

namespace {

constexpr char kIconFolder[] = ":/kivo_theme/icons/";
constexpr char kCheckedSuffix[] = ".checked.svg";
constexpr char kSignalPrefix[] = "signal_";

// A distinct, stable colour per name, so tests can tell placeholders apart.
QPixmap placeholderIcon(const char* name) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The remainder is taken while the hash is still unsigned, so the hue stays within 0 to 359.
    painter.fillRect(2, 2, 20, 20,
                     QColor::fromHsv(static_cast<int>(qHash(QByteArray(name)) % 360), 160, 220));
    return pixmap;
}

qreal screenRatio() {
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

}  // namespace

void KivoIconTable::setIcon(const QString& name, const QPixmap& normal) {
    setIcon(name, KivoThemeIcon::fromPixmap(normal));
}

void KivoIconTable::setIcon(const QString& name, const KivoThemeIcon& icon) {
    // A name lives in only one of the two hashes. entry looks at the files first, so a file left
    // here would later replace the icon being set.
    m_svgFiles.remove(name);
    m_icons.insert(name, icon);
}

void KivoIconTable::setSvgIcon(const QString& name, const QString& path, qreal devicePixelRatio) {
    m_icons.remove(name);
    m_svgFiles.insert(name, SvgFile{path, devicePixelRatio});
}

KivoThemeIcon KivoIconTable::entry(const QString& name) const {
    const auto file = m_svgFiles.constFind(name);
    if (file == m_svgFiles.constEnd())
        return m_icons.value(name);
    // Drawn before the erase, which ends the life of what the iterator points to. A null result is
    // stored too, so an invalid file is not read again at each lookup.
    const KivoThemeIcon icon = KivoThemeIcon::fromSvg(file->path, file->devicePixelRatio);
    m_svgFiles.erase(file);
    m_icons.insert(name, icon);
    return icon;
}

QPixmap KivoIconTable::truncateIcon(const QString& name, QIcon::Mode mode) const {
    return entry(name).pixmap(mode);
}

KivoThemer* KivoThemer::instance() {
    static KivoThemer themer;
    return &themer;
}

KivoThemer::KivoThemer() {
    // Needed when the resources are linked from a static library, where the linker can drop their
    // own registration.
    Q_INIT_RESOURCE(kivo_theme);
    // One sheet per file, keyed by its name: "common" and one per object name.
    const QDir sheets(QStringLiteral(":/kivo_theme"), QStringLiteral("*.qss"));
    for (const QFileInfo& info : sheets.entryInfoList(QDir::Files)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            m_sheets.insert(info.completeBaseName(), QString::fromUtf8(file.readAll()));
    }
    loadIcons();
    m_items.insert(Theme::Color::kDominant, QStringLiteral("#2b6cf6"));
    m_items.insert(Theme::Color::kHighlight, QStringLiteral("#5b8fff"));
    m_items.insert(Theme::Color::kNormal, QStringLiteral("#8c8f99"));
    m_items.insert(Theme::Color::kText1, QStringLiteral("#e6e8ed"));
    m_items.insert(Theme::Color::kText3, QStringLiteral("#b3b6ba"));
    m_items.insert(Theme::Color::kToolbarTextChecked, QStringLiteral("#2b6cf6"));
    m_items.insert(Theme::Color::kWidget8, QStringLiteral("#1f2024"));
}

// Every SVG of the folder by its file name; the signal icons also form
// their table.
void KivoThemer::loadIcons() {
    const qreal ratio = screenRatio();
    KivoIconTable signal;
    const QDir folder(QString::fromLatin1(kIconFolder));
    for (const QString& file : folder.entryList({QStringLiteral("*.svg")}, QDir::Files)) {
        // fromSvg finds the checked drawing from the plain file's path; registered here it would
        // become an icon of its own, named with a ".checked" ending.
        if (file.endsWith(QLatin1String(kCheckedSuffix)))
            continue;
        const QString name = file.chopped(4);
        m_icons.setSvgIcon(name, folder.filePath(file), ratio);
        // The table keeps its own pending entry, so a signal icon is drawn separately for the
        // table and for m_icons.
        if (name.startsWith(QLatin1String(kSignalPrefix)))
            signal.setSvgIcon(name, folder.filePath(file), ratio);
    }
    m_tables.emplace(QString::fromLatin1(Theme::IconTable::kSignal), signal);
    for (const char* name : Theme::Icon::kAllIcons) {
        if (m_icons.contains(QString::fromLatin1(name)))
            continue;
        m_icons.setIcon(name, placeholderIcon(name));
        m_placeholders << QString::fromLatin1(name);
    }
}

void KivoThemer::noteAsked(const QString& name) const {
    if (!name.isEmpty())
        m_asked.insert(name);
}

bool KivoThemer::queryIconInfo(const QString& name, QSize& size, bool& scalable) const {
    noteAsked(name);
    const QPixmap icon = m_icons.truncateIcon(name, QIcon::Normal);
    scalable = false;
    if (icon.isNull())
        return false;
    // Turns pixels back into layout units, rounded by QSize: 23 pixels at ratio 1.5 give 15.33,
    // hence 15.
    size = icon.size() / icon.devicePixelRatio();
    return true;
}

void KivoThemer::setThemeItem(const QString& key, const QString& value) {
    m_items.insert(key, value);
    // Sent after the insert so that slots calling themeItem get the new value. It goes out even
    // when the value is the same as before.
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
    noteAsked(name);
    return m_icons.truncateIcon(name, mode);
}

QIcon KivoThemer::icon(const QString& name, bool hovered) const {
    noteAsked(name);
    return m_icons.icon(name, hovered);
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
    // Stores a null icon instead of erasing the name: lookups then give null pictures and
    // queryIconInfo answers false, while contains stays true.
    m_icons.setIcon(name, QPixmap());
}
