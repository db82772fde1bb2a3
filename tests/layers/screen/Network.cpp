#include <QtNetwork/QTcpSocket>
#include <QDBusConnection>
#include <QtGui/QImage>
