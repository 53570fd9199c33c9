#pragma once

#include <kavrel/gcbase/api.h>

// A library that delay-loads KavrelBase defines these functions itself, as private forwarders.
#ifdef KAVREL_BASE_DELAY_LOADED
#define KAVREL_BASE_API
#else
#define KAVREL_BASE_API KAVREL_API
#endif
