#include "policy/Sites.h"
#include <QString>
#include <QtGui/QImage>
