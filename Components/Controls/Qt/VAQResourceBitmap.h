// The program's bitmaps by name: our own pictures in the Qt resource system, pure magenta transparent.
#pragma once

#include "Platform/UnicodeString.h"

#include <QPixmap>

namespace Vaqforms_ns {

// The bitmap of that name (looked up upper-cased), its magenta (0xFF00FF) pixels transparent. An unknown name
// answers a null pixmap and is logged once.
QPixmap VAQResourceBitmap(const UnicodeString& Name);

} // namespace Vaqforms_ns
