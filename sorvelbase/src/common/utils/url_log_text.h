// The text of a URL as it may appear in a log: every query value is replaced
// by "***", since launch and service URLs carry tokens and signatures.
#pragma once

#include <QString>
#include <QUrl>

namespace sorvel {

QString urlTextForLog(const QUrl& url);

}  // namespace sorvel
