// The string table of the program's version block: Japanese (0x0411) in
// code page 932 (0x03A4), the key "041103A4". nocturo.rc names its block and
// its translation with it, and the About dialog looks its values up in it.
// Macros alone: the resource compiler reads this header too.
#pragma once

#define NOCTURO_VERSION_LANGUAGE 0x0411
#define NOCTURO_VERSION_CODE_PAGE 932
#define NOCTURO_VERSION_TABLE "041103A4"
