// The UI theme: style sheets by key and icons by name, singly or grouped in
// icon tables. The built-in theme holds the "common" sheet of our resources
// and the SVG icons of ":/kivo_theme/icons" (kivo_theme_icon.h tells how a
// file gives its states); a name of kivo_theme_names.h without a file is
// drawn as a placeholder. Entries can be added and removed at run time
// (tests put their own pictures in).
//
// Main thread only; the theme is built on first use and needs a
// QGuiApplication for its pictures.
#pragma once

#include <map>

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QSet>
#include <QVariant>

#include "platform/widget_toolkit/kivo_theme_icon.h"

// A named group of icons; copied by value.
class KivoIconTable {
  public:
    // The other states derived from `normal` (disabled: greyed).
    void setIcon(const QString& name, const QPixmap& normal);
    void setIcon(const QString& name, const KivoThemeIcon& icon);
    // The icon of an SVG file (KivoThemeIcon::fromSvg), drawn in all its
    // states when first asked for: a window shows a few of the theme's
    // icons, and drawing all of them at start-up held up the first window.
    // A file that is no valid SVG gives the null icon then.
    void setSvgIcon(const QString& name, const QString& path, qreal devicePixelRatio);
    bool contains(const QString& name) const {
        return m_icons.contains(name) || m_svgFiles.contains(name);
    }
    // The icon in `mode` (Selected: checked), or a null pixmap.
    QPixmap truncateIcon(const QString& name, QIcon::Mode mode = QIcon::Normal) const;
    // Every mode and check state; null for an unknown name.
    QIcon icon(const QString& name, bool hovered = false) const { return entry(name).icon(hovered); }

  private:
    struct SvgFile {
        QString path;
        qreal devicePixelRatio = 1.0;
    };
    // The icon, drawn now if its file is still to be drawn.
    KivoThemeIcon entry(const QString& name) const;

    mutable QHash<QString, KivoThemeIcon> m_icons;
    mutable QHash<QString, SvgFile> m_svgFiles;
};

class KivoThemer : public QObject {
    Q_OBJECT
  public:
    static KivoThemer* instance();

    // False, leaving `sheet` alone, for an unknown key.
    bool queryStyleSheet(const QString& key, QString& sheet) const;
    // Null for an unknown table; valid until the table is removed or replaced.
    const KivoIconTable* queryIconTable(const QString& name) const;
    QPixmap truncateIcon(const QString& name, QIcon::Mode mode = QIcon::Normal) const;
    // The icon in every mode and check state, for a button (`hovered`: see
    // KivoThemeIcon::icon); null when unknown.
    QIcon icon(const QString& name, bool hovered = false) const;
    // A theme item's value (colours: a colour name such as "#2b6cf6");
    // empty for an unknown key.
    QString themeItem(const QString& key) const { return m_items.value(key); }
    // Replaces an item and announces it: themeChanged(true, {key}) for a
    // colour, so that painters read their colours again.
    void setThemeItem(const QString& key, const QString& value);
    // False for an unknown icon; else its size in `size`. `scalable` tells
    // whether it is drawn at any size (never, here).
    bool queryIconInfo(const QString& name, QSize& size, bool& scalable) const;

    void setStyleSheet(const QString& key, const QString& sheet);
    void removeStyleSheet(const QString& key);
    void setIconTable(const QString& name, const KivoIconTable& table);
    void removeIconTable(const QString& name);
    void setIcon(const QString& name, const QPixmap& pixmap);
    // Registers a picture drawn at run time under an icon name, replacing
    // the one of that name.
    void savePixmap(const QString& name, const QPixmap& pixmap) { setIcon(name, pixmap); }
    void removeIcon(const QString& name);

    // Names of kivo_theme_names.h that have no picture and are drawn as
    // placeholders.
    QStringList placeholderNames() const { return m_placeholders; }
    // Every non-empty icon name asked for so far, known or not.
    QSet<QString> askedIconNames() const { return m_asked; }

  signals:
    void themeChanged(bool iconColorChanged, const QStringList& changedItem);

  private:
    KivoThemer();
    void loadIcons();
    void noteAsked(const QString& name) const;
    QHash<QString, QString> m_sheets;
    QHash<QString, QString> m_items;
    std::map<QString, KivoIconTable> m_tables;  // stable addresses for queryIconTable
    KivoIconTable m_icons;
    QStringList m_placeholders;
    mutable QSet<QString> m_asked;
};
