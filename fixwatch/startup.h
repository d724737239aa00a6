#pragma once

#include <QString>

namespace fixwatch {

// The program's version, shown in the window title.
constexpr int versionNumbers[4] = {4, 0, 1, 1};

// The style sheet text of a file: its bytes as Latin-1 up to the first zero byte. ok is false
// when the file cannot be read: not a plain file, or larger than any style sheet.
QString readStyleSheet(const QString &fileName, bool *ok);

// "<title> v.4.0.1.1".
QString titleWithVersion(const QString &title);

} // namespace fixwatch
