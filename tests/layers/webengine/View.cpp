#include "app/MyApp.h"
#include "screen/TopBar.h"
