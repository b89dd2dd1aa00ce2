// Text files as people write them: an editor may put a byte-order mark in front, or save as
// UTF-16. The game's own files are read as UTF-8 after this.
#pragma once
#include <string>

namespace zg {

// The bytes of a text file as UTF-8: a UTF-8 byte-order mark is dropped, and text with a UTF-16
// byte-order mark (either byte order) is converted (a broken surrogate pair becomes U+FFFD).
// Text without a mark whose every other byte is zero is taken as UTF-16 too (of the first 256
// characters, the text an editor saves from typing). Any other text is given back as it is.
std::string TextAsUtf8(std::string bytes);

}  // namespace zg
