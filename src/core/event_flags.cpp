/*
 * Defines the one event-flag word the modules share, starting from EVENT_FLAGS_INITIAL.
 */
#include "core/core.h"

EventFlags g_event_flags = EVENT_FLAGS_INITIAL;
