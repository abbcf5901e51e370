// A toolkit file that reaches up into the menus: the only fault here.
#include "display/display.h"
#include "menus/menus.h"
#include "ui/ui.h"
