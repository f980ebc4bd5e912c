// stb_truetype built into the font target with the sanitizers, instead of Debian's libstb (which is
// built without them, so its reads are not checked). Its own consistency checks stop the run.
#include <cstdlib>

#define STBTT_assert(x)       \
    do {                      \
        if (!(x)) std::abort(); \
    } while (0)
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
