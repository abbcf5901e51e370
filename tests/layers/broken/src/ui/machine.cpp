// A toolkit file that talks to the machine itself; the C++ library is fine.
#include <SDL.h>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
// #include <fcntl.h> in a comment is not an include
