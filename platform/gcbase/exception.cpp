/*
 * Keeps an exception's texts in fixed arrays inside the object, so that throwing needs no memory
 * for them and nothing points back to the caller. The base constructor cuts and stores the parts
 * and composes the text of what() at once; the derived classes add only their type name.
 */
#include <kavrel/gcbase/exception.h>

#include <cstdio>

namespace GenICam {
namespace {

template <std::size_t Size>
void CopyCut(char (&to)[Size], const char* text) {
    // A null text becomes an empty one. With a Size of 256, a text of 300 characters keeps its
    // first 255 and the terminator.
    std::snprintf(to, Size, "%.*s", static_cast<int>(Size - 1), text != nullptr ? text : "");
}

}  // namespace

GenericException::GenericException(const char* description, const char* sourceFileName, unsigned sourceLine,
                                   const char* exceptionType) noexcept
    : m_sourceLine(sourceLine) {
    // Copied because Throw passes a description that lives in a temporary.
    CopyCut(m_description, description);
    CopyCut(m_sourceFileName, sourceFileName);
    // Built from the stored copies, so it has to follow them. The longest result is 255 + 2 + 60 +
    // 2 + 63 + 1 + 10 + 1 = 394 characters, which fits m_what. The exception type must not be
    // null.
    std::snprintf(m_what, sizeof m_what, "%s [%.60s, %s:%u]", m_description, exceptionType, m_sourceFileName,
                  m_sourceLine);
}

// The pointer is valid as long as this exception object.
const char* GenericException::GetDescription() const noexcept {
    return m_description;
}

const char* GenericException::GetSourceFileName() const noexcept {
    return m_sourceFileName;
}

unsigned GenericException::GetSourceLine() const noexcept {
    return m_sourceLine;
}

const char* GenericException::what() const noexcept {
    return m_what;
}

RuntimeException::RuntimeException(const char* description, const char* sourceFileName, unsigned sourceLine) noexcept
    : GenericException(description, sourceFileName, sourceLine, "RuntimeException") {}

InvalidArgumentException::InvalidArgumentException(const char* description, const char* sourceFileName,
                                                   unsigned sourceLine) noexcept
    : GenericException(description, sourceFileName, sourceLine, "InvalidArgumentException") {}

OutOfRangeException::OutOfRangeException(const char* description, const char* sourceFileName,
                                         unsigned sourceLine) noexcept
    : GenericException(description, sourceFileName, sourceLine, "OutOfRangeException") {}

LogicalErrorException::LogicalErrorException(const char* description, const char* sourceFileName,
                                             unsigned sourceLine) noexcept
    : GenericException(description, sourceFileName, sourceLine, "LogicalErrorException") {}

AccessException::AccessException(const char* description, const char* sourceFileName, unsigned sourceLine) noexcept
    : GenericException(description, sourceFileName, sourceLine, "AccessException") {}

// Not related to std::bad_alloc, so a handler for that does not catch it.
BadAllocException::BadAllocException(const char* description, const char* sourceFileName, unsigned sourceLine) noexcept
    : GenericException(description, sourceFileName, sourceLine, "BadAllocException") {}

}  // namespace GenICam
