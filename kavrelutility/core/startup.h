// Start-up: libraries that are loaded at first use come from this library's own folder.
#pragma once

#include <kavrel/win/delayload.h>

namespace Kavrel {

/// Loads a library with a relative name from this library's folder. Other notifications go to the previous hook.
void* DelayLoadNotifyHook(unsigned notification, const Win::DelayLoadInfo* info);

}  // namespace Kavrel
