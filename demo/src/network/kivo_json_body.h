// The body of a POST or PUT: the map as one JSON object, indented, UTF-8,
// byte for byte as QJsonDocument writes it.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

QByteArray kivoJsonBody(const QMap<QString, QVariant>& parameters);
