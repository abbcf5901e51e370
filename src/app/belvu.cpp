// The executable: the host layer brings up its front end and runs the program.
#include "app/app.h"
#include "host/run.h"

int main(int argc, char** argv) {
    return host_run(argc, argv,
                    HostProgram{"belvu", BELVU_VERSION, false, belvu_main, "world.glo"});
}
