// The version of setup, from the build.
#include "setup/setup.h"

const char SETUP_VERSION[] = BELVU_VERSION_TEXT;
const char SETUP_VERSION_LINE[] = "Belvu setup, version " BELVU_VERSION_TEXT;
