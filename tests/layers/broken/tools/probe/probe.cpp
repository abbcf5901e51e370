// A build tool that goes around the host.
#include <fcntl.h>
#include <string>
