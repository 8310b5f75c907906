// The one translation unit that compiles stb_truetype (the library itself is header-only here, so
// that the browser build needs nothing but the header).
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
