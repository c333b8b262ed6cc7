// The errors the run-time library's helpers raise, all of them Exception with a message.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A text that is no number.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

// Reading a line list past its end.
class EStringListError : public Exception {
  public:
    using Exception::Exception;
};

// Out-of-range element access of the record containers.
class EOutOfRange : public Exception {
  public:
    using Exception::Exception;
};
