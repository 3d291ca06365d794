#pragma once
// UTF-8 text ↔ code points for the text widgets. A broken sequence decodes to U+FFFD, so bad
// input never stops a label or a text field.
#include <string>

std::u32string DecodeUtf8(const std::string& s);
void AppendUtf8(std::string& out, char32_t cp);
std::string EncodeUtf8(const std::u32string& s);
