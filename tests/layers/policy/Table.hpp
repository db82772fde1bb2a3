#include <qwebengineview.h>
