// Code page 932 texts: one-byte characters (ASCII and half-width katakana)
// and two-byte characters whose first byte is a lead byte (0x81-0x9F or
// 0xE0-0xFC). The second byte of a two-byte character can be any of 0x40-0xFC,
// '\' (0x5C) among them, so text is always stepped a whole character at a
// time. Plain functions with no window or device behind them.
#pragma once

#include <string>

// True for a byte that starts a two-byte character.
inline bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Byte length (1 or 2) of the character that starts at `text`; 0 at the
// terminator. A lead byte followed by the terminator counts as 1.
int CharByteCount(const char* text);

// Characters of a terminated text: a two-byte character counts once.
int CountChars(const char* text);

// Conversions between code page 932 and UTF-8 (the clipboard, SDL's text
// events, the desktop). Bytes that don't convert are dropped.
std::string Cp932ToUtf8(const std::string& text);
std::string Utf8ToCp932(const std::string& text);
