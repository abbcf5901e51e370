// The version of setup, from the build, with the year and the maker for the message line.
#include "setup/setup.h"

const char SETUP_VERSION[] = BELVU_VERSION_TEXT;
const char SETUP_VERSION_LINE[] =
    "Belvu Setup, version " BELVU_VERSION_TEXT ", 2026, the Belvu project";
