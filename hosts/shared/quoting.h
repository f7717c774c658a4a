// Words from a script shown in messages, safe for a terminal.
#pragma once

#include <string>
#include <string_view>

namespace kelmor::shared {

// `text` between single quotes. Printable UTF-8 stands as written; control
// characters (C0, DEL, C1) and bytes that are no valid UTF-8 become \xNN for
// each byte, and a quote or backslash in the text is preceded by a backslash.
std::string Quoted(std::string_view text);

}  // namespace kelmor::shared
