#pragma once

#include <kavrel/gcbase/api.h>

#include <cstddef>
#include <exception>

namespace GenICam {

/// The base of every exception of the SDK. Making or copying one allocates nothing.
///
/// Source name and line together identify an error, like an error number: they stay the same from release to release.
class KAVREL_API GenericException : public std::exception {
public:
    /// Longer descriptions are cut.
    static constexpr std::size_t kMaxDescriptionLength = 255;

    GenericException(const char* description, const char* sourceFileName, unsigned sourceLine,
                     const char* exceptionType = "GenericException") noexcept;

    virtual const char* GetDescription() const noexcept;
    virtual const char* GetSourceFileName() const noexcept;
    virtual unsigned GetSourceLine() const noexcept;
    /// The description, followed by the exception's type, source name and line.
    const char* what() const noexcept override;

private:
    char m_description[kMaxDescriptionLength + 1];
    char m_sourceFileName[64];
    char m_what[400];
    unsigned m_sourceLine;
};

/// The call was sound, but could not be carried out.
class KAVREL_API RuntimeException : public GenericException {
public:
    RuntimeException(const char* description, const char* sourceFileName, unsigned sourceLine) noexcept;
};

class KAVREL_API InvalidArgumentException : public GenericException {
public:
    InvalidArgumentException(const char* description, const char* sourceFileName, unsigned sourceLine) noexcept;
};

/// A value lies outside the limits of a feature, or off its increment.
class KAVREL_API OutOfRangeException : public GenericException {
public:
    OutOfRangeException(const char* description, const char* sourceFileName, unsigned sourceLine) noexcept;
};

class KAVREL_API LogicalErrorException : public GenericException {
public:
    LogicalErrorException(const char* description, const char* sourceFileName, unsigned sourceLine) noexcept;
};

/// The feature or operation is missing, locked, or not available at present.
class KAVREL_API AccessException : public GenericException {
public:
    AccessException(const char* description, const char* sourceFileName, unsigned sourceLine) noexcept;
};

class KAVREL_API BadAllocException : public GenericException {
public:
    BadAllocException(const char* description, const char* sourceFileName, unsigned sourceLine) noexcept;
};

}  // namespace GenICam
