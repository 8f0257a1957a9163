// A catalogue from interface ID to class name that creates components by name.
//
// A class can be created when it is a QObject class whose pointer type is
// registered as a meta type under its full name followed by "*" and that has
// an invokable constructor taking one QObject* (the parent). The container
// owns nothing it creates. Main thread; not synchronised.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class TIocContainer {
  public:
    TIocContainer();
    // Loads the catalogue file (see setJsonConfig).
    explicit TIocContainer(const QString& configPath);
    explicit TIocContainer(const QHash<QString, QString>& config);
    explicit TIocContainer(QHash<QString, QString>&& config);
    virtual ~TIocContainer();

    // A new object of the class catalogued for the ID, with that parent; null
    // (with a critical line) for an unknown ID, null (silently) for a class
    // that cannot be created.
    virtual QObject* getBean(const QString& id, QObject* parent);
    // Empties the catalogue.
    virtual void clear();

    // Replaces the catalogue from a JSON file: a top-level array of objects
    // with "id" and "className". Clears first; a missing, unreadable or
    // malformed file leaves the catalogue empty with a critical line.
    void setJsonConfig(const QString& path);
    // Replace the catalogue wholesale without calling clear().
    void setHashConfig(const QHash<QString, QString>& config);
    void setHashConfig(QHash<QString, QString>&& config);
    void insertInterface(const QString& id, const QString& className);
    bool removeInterface(const QString& id);

    const QHash<QString, QString>& catalogue() const { return m_config; }

  protected:
    // The class name catalogued for the ID, or an empty text with the critical line.
    bool findClassName(const QString& id, QString* className) const;

  private:
    QHash<QString, QString> m_config;
};
