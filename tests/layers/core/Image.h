#include <qt6/QtGui/QImage>
#include <qt6/QtCore/QString>
