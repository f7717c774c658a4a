// Outside words (file names, refused words of a script or a command line)
// shown in messages, safe for a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelmor::platform {

// The most characters of a word that a message shows; a longer word is cut
// there and ends in an ellipsis.
inline constexpr std::size_t kQuotedLength = 80;
// The same for a file name, which is cut only when longer than any a user
// would type.
inline constexpr std::size_t kShownNameLength = 1024;

// `text` between single quotes. Printable UTF-8 stands as written; control
// characters (C0, DEL, C1), the bidirectional controls (U+061C, U+200E,
// U+200F, U+202A..U+202E, U+2066..U+2069) and bytes that are no valid UTF-8
// become \xNN for each byte, and a quote or backslash in the text is preceded
// by a backslash. After `max_length` characters (an escaped byte counts as
// one) the rest is left out and "…" stands before the closing quote.
std::string Quoted(std::string_view text,
                   std::size_t max_length = kQuotedLength);

// A file name as a message shows it: as it is when it is plain printable
// text of at most kShownNameLength bytes without quotes or backslashes, else
// Quoted (cut at kShownNameLength characters).
std::string ShownName(std::string_view name);

// Whether Quoted would escape anything in `text` but quotes and backslashes:
// a control character, a bidirectional control or bytes that are no UTF-8.
bool HasUnsafeCharacters(std::string_view text);

}  // namespace kelmor::platform
