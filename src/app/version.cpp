// The program's version, from the build.
#include "app/app.h"

const char BELVU_VERSION[] = BELVU_VERSION_TEXT;
const char BELVU_VERSION_LINE[] = "Belvu desk-top globe, version " BELVU_VERSION_TEXT;
