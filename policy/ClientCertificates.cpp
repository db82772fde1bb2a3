#include "policy/ClientCertificates.h"

#include "policy/OneLineText.h"

QString certificateServerKey(const QUrl &server)
{
    return server.host().toLower() + u':' + QString::number(server.port(443));
}

QString certificateNameShown(const QString &name, qsizetype limit)
{
    return oneLineText(name, limit);
}
