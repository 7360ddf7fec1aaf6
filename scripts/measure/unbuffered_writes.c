/* Loaded into the game while its tone latency is measured (LD_PRELOAD): every
 * fwrite goes out at once, so that SDL's disk audio driver hands each sound
 * buffer to the measuring script's fifo as it writes it, not stdio's 4 KB
 * at a time. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    static size_t (*real)(const void*, size_t, size_t, FILE*);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "fwrite");
    size_t written = real(data, size, count, stream);
    fflush(stream);
    return written;
}
