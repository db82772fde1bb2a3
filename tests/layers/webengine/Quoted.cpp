#include "parts/../../app/MyApp.h"
