#pragma once

#include <string>

/// Writes "Entering: name" when created and "Leaving: name" when it goes out
/// of scope, both at Debug.
class FunctionTrace {
public:
    explicit FunctionTrace(std::string name);
    ~FunctionTrace();

    FunctionTrace(const FunctionTrace&) = delete;
    FunctionTrace& operator=(const FunctionTrace&) = delete;

private:
    std::string name_;
};
