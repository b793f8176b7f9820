#pragma once

#include <string>

/// A sequence of strings handed out from the front.
class CEnumeration {
public:
    virtual ~CEnumeration() = default;
    /// True while next has another string to give.
    virtual bool hasMore() = 0;
    /// The next string; call only after hasMore returned true.
    virtual std::string next() = 0;
};
