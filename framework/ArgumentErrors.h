#pragma once
// The argument errors that framework helpers raise for arguments they cannot serve. Each names the
// parameter; what() is the message alone.
#include <stdexcept>
#include <string>

namespace KorvaKit::Utilities {

class ArgumentOutOfRangeError : public std::out_of_range {
public:
    ArgumentOutOfRangeError(std::string paramName, const std::string& message)
        : std::out_of_range(message), param(std::move(paramName)) {}
    const std::string& ParamName() const { return param; }

private:
    std::string param;
};

class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(std::string paramName)
        : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), param(std::move(paramName)) {}
    const std::string& ParamName() const { return param; }

private:
    std::string param;
};

}  // namespace KorvaKit::Utilities
