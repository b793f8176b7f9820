#pragma once

#include <string>

namespace zel {

/// Hands target (a web address or a file) to the desktop's default handler,
/// "xdg-open", started directly with target as its single argument, so that
/// blanks, quotes and shell characters in it mean nothing. Does not wait for
/// the handler, whose outcome is ignored. False, with a Warning line, when
/// the handler could not be started; an empty target starts nothing.
bool openWithDesktop(const std::string& target);

} // namespace zel
