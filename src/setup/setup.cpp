// The executable: the host layer brings up its front end and runs setup.
#include "setup/setup.h"
#include "host/run.h"

int main(int argc, char** argv) {
    return host_run(argc, argv, HostProgram{"setup", SETUP_VERSION, true, setup_main, "setup.hlp"});
}
