// The gateway manager's log category and the form in which texts of the wire
// reach the log.
#pragma once

#include <QByteArray>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcKivoGateway)

namespace KivoGateway {

// A parameter or reply text fit for the log: every token, signature, key,
// password and secret member blanked (the data-centre library's rule), cut
// after a few kilobytes. Pure; any thread.
QByteArray loggableText(const QByteArray& text);

}  // namespace KivoGateway
