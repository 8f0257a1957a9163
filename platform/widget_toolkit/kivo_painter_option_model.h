// The options a painter pop-up offers, read from the toolbar configuration
// (the same file the tool element lists come from) under the model's name:
//   {"sections": [{"name", "kind": "color"|"size"|"shape"|"check",
//                  "items": [{"data", "icon", "tooltip"}]}]}
// A "color", "size" or "shape" section has one selected item (the first at
// start); a "check" section's items are switched on and off one by one.
// Item data is kept as given (a colour name, a number).
//
// The setters are silent; the *ByUser calls are what a pop-up uses when the
// user picks, and they announce the change. Main thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class KivoPainterOptionModel : public QObject {
    Q_OBJECT
  public:
    enum class Kind { kColor, kSize, kShape, kCheck };
    struct Item {
        QVariant data;
        QString icon;
        QString tooltip;
        bool checked = false;
    };
    struct Section {
        QString name;
        Kind kind = Kind::kColor;
        QList<Item> items;
        int selected = 0;
    };

    // An unknown name or an unreadable configuration gives no sections.
    explicit KivoPainterOptionModel(const QString& name, QObject* parent = nullptr);
    ~KivoPainterOptionModel() override;

    QString name() const { return objectName(); }
    const QList<Section>& sections() const { return m_sections; }
    QStringList sectionNames() const;
    // Null when absent.
    const Section* section(const QString& name) const;

    // -1 for an unknown section.
    int currentSelectIndex(const QString& section) const;
    // An unknown section or an index out of range changes nothing.
    void setCurrentSelectIndex(const QString& section, int index);
    // The selected item's data; invalid for an unknown section.
    QVariant curSelUserData(const QString& section) const;
    bool isItemChecked(const QString& section, int index) const;
    void setItemChecked(const QString& section, int index, bool checked);

    // As the setters, then sigCurSelUserDataChanged (only when the
    // selection moved) or sigCurCheckedChanged (only when the state flipped).
    void selectByUser(const QString& section, int index);
    void setItemCheckedByUser(const QString& section, int index, bool checked);

  signals:
    void sigCurSelUserDataChanged(const QString& section, const QVariant& data);
    void sigCurCheckedChanged(const QString& section, int itemIndex, bool checked);
    // Any selection or check state changed, announced or not.
    void changed();

  private:
    void load();
    Section* find(const QString& name);

    QList<Section> m_sections;
};
