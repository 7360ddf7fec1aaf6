/* Loaded into the game while its sound is measured (LD_PRELOAD): every
 * fwrite goes out at once, so that SDL's disk audio driver hands each sound
 * buffer to the measuring script's fifo as it writes it, not stdio's 4 KB
 * at a time. With SHOOTZ_WRITE_TIMES=FILE, each write to a fifo (each sound
 * buffer) also adds a line to FILE:
 *
 *   NS BYTES LOUD
 *
 * the monotonic clock's nanoseconds, the buffer's bytes and the byte offset
 * of its first sound (-1 when it is all silence): the moments the game
 * handed its buffers over, free of the measuring script's own delays. The
 * lines go out every 64 buffers, and at once where a sound begins or ends. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

// The lines not yet written: out in one write every so many buffers, and at
// once where a sound begins or ends, so that the script sees those as they
// come without a write of its own for every buffer.
static char pending[64 * 48];
static size_t pending_bytes;
static int pending_lines;
static int log_fd = -2;

static void write_pending(void) {
    if (pending_bytes && write(log_fd, pending, pending_bytes) < 0) log_fd = -1;
    pending_bytes = 0;
    pending_lines = 0;
}

static void note_write(const void* data, size_t bytes, FILE* stream) {
    static FILE* looked_at;
    static int is_fifo;
    static int was_loud;
    if (log_fd == -2) {
        const char* path = getenv("SHOOTZ_WRITE_TIMES");
        log_fd = path && *path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (log_fd < 0) return;
    if (stream != looked_at) {
        struct stat st;
        looked_at = stream;
        is_fifo = fstat(fileno(stream), &st) == 0 && S_ISFIFO(st.st_mode);
    }
    if (!is_fifo) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const unsigned char* sample_bytes = data;
    long loud = -1;
    for (size_t i = 0; i < bytes; ++i)
        if (sample_bytes[i]) {
            loud = (long)i;
            break;
        }
    if (sizeof pending - pending_bytes < 48) write_pending();
    pending_bytes += (size_t)snprintf(pending + pending_bytes, sizeof pending - pending_bytes, "%lld %zu %ld\n",
                                      (long long)now.tv_sec * 1000000000LL + now.tv_nsec, bytes, loud);
    if (++pending_lines == 64 || (loud >= 0) != was_loud) write_pending();
    was_loud = loud >= 0;
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    static size_t (*real)(const void*, size_t, size_t, FILE*);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "fwrite");
    size_t written = real(data, size, count, stream);
    fflush(stream);
    note_write(data, written * size, stream);
    return written;
}
