// A private settings folder for one test: QSettings' INI path points into a
// temporary folder and every test gets a fresh application name, so its
// file starts empty.
#pragma once

#include <memory>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include "old_controllers/settings/kivo_settings_model.h"

namespace sorvel_test {

class SettingsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
        static int counter = 0;
        m_name = QStringLiteral("settings_case_%1").arg(++counter);
    }

    std::unique_ptr<KivoSettingsModel> makeModel(const QVariantMap& config = {}) {
        return std::make_unique<KivoSettingsModel>(m_name, config, nullptr);
    }

    QString iniPath() const { return m_dir.filePath(m_name + "/" + m_name + ".ini"); }

    QByteArray iniBytes() const {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // What another reader of the file sees now (the model's writes are
    // synced when it is destroyed or cleared).
    QVariant stored(const QString& group, const QString& key) const {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, m_name, m_name);
        return settings.value(group + "/" + key);
    }

    QTemporaryDir m_dir;
    QString m_name;
};

}  // namespace sorvel_test
