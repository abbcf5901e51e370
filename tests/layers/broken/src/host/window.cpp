// The host may use the machine's headers.
#include <SDL.h>
#include <unistd.h>
