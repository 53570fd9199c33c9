/*
 * Looks up each category's id by name on the first request and keeps it; C++ lets only one thread
 * run that lookup while others wait.
 */
#include "video/log.h"

namespace Kavrel {

std::uint32_t GetAviWriterLogCategory() {
    static const std::uint32_t category = kvlog::LogGetCatID("kavrel.utility.AviWriter");
    return category;
}

std::uint32_t GetVideoWriterLogCategory() {
    static const std::uint32_t category = kvlog::LogGetCatID("kavrel.utility.VideoWriter");
    return category;
}

std::uint32_t GetLibavAdapterLogCategory() {
    static const std::uint32_t category = kvlog::LogGetCatID("kavrel.utility.LibavAdapter");
    return category;
}

}  // namespace Kavrel
