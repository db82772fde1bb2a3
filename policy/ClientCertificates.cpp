#include "policy/ClientCertificates.h"

QString certificateServerKey(const QUrl &server)
{
    return server.host().toLower() + u':' + QString::number(server.port(443));
}
