// The errors of the public templates, which cannot see the catalogue.
#include <kavrel/genapi/pointer.h>
#include <kavrel/genapi/references.h>

#include "errors.h"

namespace GenApi::Detail {

void ThrowNullPointer() {
    Throw(Error::kNullPointer);
}

void ThrowUnboundReference() {
    Throw(Error::kUnboundReference);
}

void ThrowUnboundEntry(const gcstring& entry) {
    Throw(Error::kUnboundEntry, entry);
}

}  // namespace GenApi::Detail
