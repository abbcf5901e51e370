// The SDL2 window front end (not built yet).
#include "host/host_internal.h"

namespace host_detail {

std::unique_ptr<FrontEnd> make_window_front_end(const HostConfig&, std::string* error) {
    *error = "the window front end is not built yet: use --headless";
    return nullptr;
}

} // namespace host_detail
