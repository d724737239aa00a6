#ifndef MUITEXTS_H
#define MUITEXTS_H

constexpr int kMuiTextCount = 700;

// The plug-ins' built-in English texts by index (UTF-8); nullptr where an index has no text.
extern const char *const kMuiBuiltInTexts[kMuiTextCount];

#endif
