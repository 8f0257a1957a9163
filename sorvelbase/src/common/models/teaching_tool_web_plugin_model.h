// The record of one opened teaching-tool web plug-in: which page to show and
// where. A plain value; setters store unchanged and validate nothing.
#pragma once

#include <QMetaType>
#include <QPoint>
#include <QString>
#include <QtGlobal>

class TeachingToolWebPluginModel {
  public:
    enum PluginType : int {
        kPluginTypeTimer = 1,
        kPluginTypeClicker = 2,
    };

    TeachingToolWebPluginModel() = default;
    virtual ~TeachingToolWebPluginModel() = default;

    PluginType type() const { return m_type; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // (-1, -1) means no position was given.
    QPoint pos() const { return m_pos; }
    QString url() const { return m_url; }
    quint64 pluginId() const { return m_pluginId; }

    void setType(PluginType type) { m_type = type; }
    void setWidth(int width) { m_width = width; }
    void setHeight(int height) { m_height = height; }
    void setPos(const QPoint& pos) { m_pos = pos; }
    void setUrl(const QString& url) { m_url = url; }
    void setPluginId(quint64 id) { m_pluginId = id; }

  private:
    PluginType m_type = kPluginTypeTimer;
    int m_width = 0;
    int m_height = 0;
    QPoint m_pos = QPoint(-1, -1);
    QString m_url;
    quint64 m_pluginId = 0;
};

Q_DECLARE_METATYPE(TeachingToolWebPluginModel)
