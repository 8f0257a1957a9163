// The translation files the library installs at start-up, in the order it
// installs them: "sorvel" (the text table, built into the resources) first,
// then those a deployment may ship. `language` is the entry's effective
// language ("zh_CN", "zh_TW", "en", "ja", "ko"; "zh" is zh_CN's alias).
#pragma once

#include <QString>
#include <QStringList>

namespace kivo_translation_files {

QStringList names();

QString path(const QString& name, const QString& language);

}  // namespace kivo_translation_files
