/*
 * Ties two log lines to an object's lifetime, so early returns are traced too.
 */
#include "Core/FunctionTrace.h"

#include "Core/MaintLog.h"

FunctionTrace::FunctionTrace(std::string name) : name_(std::move(name))
{
    maintLog(Debug, "Entering: %s", name_.c_str());
}

FunctionTrace::~FunctionTrace()
{
    maintLog(Debug, "Leaving: %s", name_.c_str());
}
