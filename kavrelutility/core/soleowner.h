#pragma once

#include <memory>

namespace Kavrel {

/// Whether nobody else refers to the object, so that it may be written.
///
/// The use count alone is a relaxed read. Taking and dropping a reference orders this thread behind whatever the
/// threads that have let go did with the object.
template <class Object>
bool IsSoleOwner(const std::shared_ptr<Object>& pointer) {
    return pointer.use_count() == 1 && std::shared_ptr<Object>(pointer).use_count() == 2;
}

}  // namespace Kavrel
