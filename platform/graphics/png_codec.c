/*
 * Decodes PNG data from memory and encodes pixels to a growing memory buffer, with libpng's errors
 * turned into a return value of 0 and a message. The outer functions create and destroy the libpng
 * structs, while read_png and write_png hold the setjmp and do the work that can fail. A jump
 * therefore lands in the inner function, which returns 0, and the outer one cleans up for success
 * and failure alike. Whatever needs freeing is reached through the state and out pointers.
 */
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <png.h>

#include "platform/graphics/codec_c.h"

/* position never exceeds size, so size - position cannot wrap. */
typedef struct ReadSource {
    const unsigned char* data;
    size_t size;
    size_t position;
    char* message;
} ReadSource;

/* capacity is the allocated length of out->data; out->size is how much of it is filled. */
typedef struct WriteSink {
    ZxBuffer* out;
    size_t capacity;
} WriteSink;

static void on_error(png_structp png, png_const_charp text) {
    /* The error pointer is the result's message array, which the entry points clear before use. An
       empty string therefore means that no reason has been recorded yet. */
    char* message = (char*)png_get_error_ptr(png);
    /* a message set by our own reader or a size check stays; libpng's text follows otherwise */
    if (message[0] == '\0') {
        snprintf(message, ZX_CODEC_MESSAGE_SIZE, "PNG: %s", text);
    }
    /* libpng's error handler may not return, so this goes back to the setjmp of the running read
       or write. */
    png_longjmp(png, 1);
}

static void on_warning(png_structp png, png_const_charp text) {
    (void)png;
    (void)text;
}

static void read_bytes(png_structp png, png_bytep target, size_t count) {
    ReadSource* source = (ReadSource*)png_get_io_ptr(png);
    if (source->size - source->position < count) {
        /* Recorded before png_error, so on_error keeps this text and ignores "truncated". */
        snprintf(source->message, ZX_CODEC_MESSAGE_SIZE, "PNG: data ends at byte %zu inside a chunk",
                 source->size);
        png_error(png, "truncated");
    }
    memcpy(target, source->data + source->position, count);
    source->position += count;
}

static void write_bytes(png_structp png, png_bytep bytes, size_t count) {
    WriteSink* sink = (WriteSink*)png_get_io_ptr(png);
    ZxBuffer* out = sink->out;
    if (sink->capacity - out->size < count) {
        size_t capacity = sink->capacity ? sink->capacity : 65536;
        unsigned char* grown;
        /* Doubling keeps the number of reallocations low. With 65000 bytes filled and 2000 to add,
           65536 leaves only 536 free, so the capacity becomes 131072. */
        while (capacity - out->size < count) {
            capacity *= 2;
        }
        grown = (unsigned char*)realloc(out->data, capacity);
        /* A failed realloc leaves the old block in out->data, which zx_png_encode then frees. */
        if (grown == NULL) {
            png_error(png, "out of memory");
        }
        out->data = grown;
        sink->capacity = capacity;
    }
    memcpy(out->data + out->size, bytes, count);
    out->size += count;
}

static void flush_bytes(png_structp png) {
    (void)png;
}

/* Everything that must survive a longjmp lives behind this pointer, outside the frame that
   called setjmp. */
typedef struct ReadState {
    png_structp png;
    png_infop info;
    png_bytep* rows;
} ReadState;

/* Also works on a half-built state: info may be NULL, and so may rows. Only the row table is freed
   here; the pixels it points to belong to the ZxDecoded. */
static void release_read(ReadState* state) {
    png_destroy_read_struct(&state->png, state->info ? &state->info : NULL, NULL);
    free(state->rows);
    state->rows = NULL;
}

static int read_png(ReadState* state, ReadSource* source, ZxLimits limits, ZxDecoded* out) {
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colorType;
    int interlace;
    size_t rowBytes;
    png_uint_32 y;
    png_structp png = state->png;
    png_infop info = state->info;

    /* png and info are set before this and not changed later, so they keep their values after a
       jump. Nothing is freed here; zx_png_decode does that for every 0 returned. */
    if (setjmp(png_jmpbuf(png))) {
        return 0;
    }
    png_set_read_fn(png, source, read_bytes);
    /* Limits have to be in place before png_read_info, which parses the header and the chunks
       ahead of the picture. The side limit makes libpng itself reject wider or taller files; 8u <<
       20 allows 8388608 bytes per chunk. */
    png_set_user_limits(png, (png_uint_32)limits.maxSide, (png_uint_32)limits.maxSide);
    png_set_chunk_cache_max(png, 256);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, NULL, NULL);
    /* Two sides within the limit can still make too many pixels, so the product is tested
       separately, in 64 bits. */
    if ((long long)width * (long long)height > limits.maxPixels) {
        snprintf(out->message, ZX_CODEC_MESSAGE_SIZE, "PNG: picture size %u x %u is larger than supported",
                 (unsigned)width, (unsigned)height);
        return 0;
    }
    out->width = (int)width;
    out->height = (int)height;
    /* The depth as stored in the file. A 4-bit palette picture reports 4 here although its pixels
       are unpacked to one byte each. */
    out->bitDepth = bitDepth;

    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = NULL;
        int count = 0;
        int i;
        if (png_get_PLTE(png, info, &palette, &count) == 0 || count <= 0) {
            snprintf(out->message, ZX_CODEC_MESSAGE_SIZE, "PNG: palette picture without a palette");
            return 0;
        }
        out->paletteSize = count > 256 ? 256 : count;
        for (i = 0; i < out->paletteSize; ++i) {
            out->palette[i * 3] = palette[i].red;
            out->palette[i * 3 + 1] = palette[i].green;
            out->palette[i * 3 + 2] = palette[i].blue;
            out->paletteAlpha[i] = 255;
        }
        /* tRNS may be shorter than the palette. With 16 colours and 3 alpha values, entries 3 to
           15 keep the 255 set above. The flag is raised only if some entry is not fully opaque. */
        if (png_get_valid(png, info, PNG_INFO_tRNS)) {
            png_bytep alpha = NULL;
            int alphaCount = 0;
            png_get_tRNS(png, info, &alpha, &alphaCount, NULL);
            for (i = 0; i < alphaCount && i < out->paletteSize; ++i) {
                out->paletteAlpha[i] = alpha[i];
                if (alpha[i] != 255) {
                    out->hasPaletteAlpha = 1;
                }
            }
        }
        /* Gives each index its own byte without scaling its value. */
        if (bitDepth < 8) {
            png_set_packing(png);
        }
    } else {
        /* Brings every other type to 8-bit samples: 16-bit ones are reduced, small grey ones
           widened, and tRNS becomes an alpha channel. Grey is then spread to rgb, leaving 3 or 4
           channels. */
        png_set_strip_16(png);
        png_set_expand(png);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
            png_set_gray_to_rgb(png);
        }
    }
    png_set_interlace_handling(png);
    /* Applies the requested transforms to info, so channels and row size are asked for only after
       it. */
    png_read_update_info(png, info);
    out->channels = (int)png_get_channels(png, info);
    if (out->channels != 1 && out->channels != 3 && out->channels != 4) {
        snprintf(out->message, ZX_CODEC_MESSAGE_SIZE, "PNG: unexpected %d channels", out->channels);
        return 0;
    }
    rowBytes = (size_t)width * (size_t)out->channels;
    /* The buffer is sized from width and channels, so libpng must agree before it writes. At 100
       pixels and 4 channels both have to say 400. */
    if (png_get_rowbytes(png, info) != rowBytes) {
        snprintf(out->message, ZX_CODEC_MESSAGE_SIZE, "PNG: unexpected row size");
        return 0;
    }
    out->pixels = (unsigned char*)malloc(rowBytes * height);
    state->rows = (png_bytep*)malloc(sizeof(png_bytep) * height);
    if (out->pixels == NULL || state->rows == NULL) {
        snprintf(out->message, ZX_CODEC_MESSAGE_SIZE, "PNG: out of memory");
        return 0;
    }
    for (y = 0; y < height; ++y) {
        state->rows[y] = out->pixels + (size_t)y * rowBytes;
    }
    /* Takes a pointer for every row because an interlaced picture visits the rows in several
       passes. */
    png_read_image(png, state->rows);
    /* Reads the chunks after the picture, so a file cut off behind its last row fails too. */
    png_read_end(png, NULL);
    return 1;
}

int zx_png_decode(const unsigned char* data, size_t size, ZxLimits limits, ZxDecoded* out) {
    ReadState state;
    ReadSource source;
    int ok;

    memset(out, 0, sizeof *out);
    memset(&state, 0, sizeof state);
    /* The length test comes first because the comparison reads 8 bytes. position still starts at
       0, as libpng reads the signature again itself. */
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        snprintf(out->message, ZX_CODEC_MESSAGE_SIZE, "PNG: signature missing");
        return 0;
    }
    source.data = data;
    source.size = size;
    source.position = 0;
    source.message = out->message;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, out->message, on_error, on_warning);
    if (state.png == NULL) {
        snprintf(out->message, ZX_CODEC_MESSAGE_SIZE, "PNG: out of memory");
        return 0;
    }
    state.info = png_create_info_struct(state.png);
    if (state.info == NULL) {
        snprintf(out->message, ZX_CODEC_MESSAGE_SIZE, "PNG: out of memory");
        release_read(&state);
        return 0;
    }
    ok = read_png(&state, &source, limits, out);
    release_read(&state);
    if (!ok) {
        zx_free_decoded(out);
    }
    return ok;
}

typedef struct WriteState {
    png_structp png;
    png_infop info;
    png_bytep* rows;
} WriteState;

static int write_png(WriteState* state, WriteSink* sink, const unsigned char* pixels, int width, int height,
                     int channels, const unsigned char* palette, int paletteSize) {
    png_structp png = state->png;
    png_infop info = state->info;
    int colorType = channels == 1 ? PNG_COLOR_TYPE_PALETTE
                                  : (channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
    int y;

    /* As in read_png, the caller does the freeing. */
    if (setjmp(png_jmpbuf(png))) {
        return 0;
    }
    png_set_write_fn(png, sink, write_bytes, flush_bytes);
    /* snapshots are taken while the game runs: favour speed over the last few per cent */
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (channels == 1) {
        /* paletteSize is at most 256, checked by zx_png_encode. libpng keeps its own copy, so the
           array may go out of scope before the write. */
        png_color entries[256];
        int i;
        for (i = 0; i < paletteSize; ++i) {
            entries[i].red = palette[i * 3];
            entries[i].green = palette[i * 3 + 1];
            entries[i].blue = palette[i * 3 + 2];
        }
        png_set_PLTE(png, info, entries, paletteSize);
    }
    state->rows = (png_bytep*)malloc(sizeof(png_bytep) * (size_t)height);
    if (state->rows == NULL) {
        png_error(png, "out of memory");
    }
    for (y = 0; y < height; ++y) {
        /* The cast drops const for libpng's interface; writing does not change the rows. */
        state->rows[y] = (png_bytep)(pixels + (size_t)y * (size_t)width * (size_t)channels);
    }
    /* libpng only refers to the table, so it must stay allocated until the write is done and is
       freed by zx_png_encode. */
    png_set_rows(png, info, state->rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, NULL);
    return 1;
}

int zx_png_encode(const unsigned char* pixels, int width, int height, int channels,
                  const unsigned char* palette, int paletteSize, ZxBuffer* out) {
    WriteState state;
    WriteSink sink;
    int ok;

    memset(out, 0, sizeof *out);
    memset(&state, 0, sizeof state);
    if (width <= 0 || height <= 0 || (channels != 1 && channels != 3 && channels != 4) ||
        (channels == 1 && (paletteSize <= 0 || paletteSize > 256))) {
        snprintf(out->message, ZX_CODEC_MESSAGE_SIZE, "PNG: nothing to encode");
        return 0;
    }
    sink.out = out;
    sink.capacity = 0;
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, out->message, on_error, on_warning);
    if (state.png == NULL) {
        snprintf(out->message, ZX_CODEC_MESSAGE_SIZE, "PNG: out of memory");
        return 0;
    }
    state.info = png_create_info_struct(state.png);
    /* Without an info struct write_png is skipped, and the message is still empty; the branch
       below then supplies one. */
    ok =
        state.info != NULL && write_png(&state, &sink, pixels, width, height, channels, palette, paletteSize);
    png_destroy_write_struct(&state.png, state.info ? &state.info : NULL);
    free(state.rows);
    if (!ok) {
        if (out->message[0] == '\0') {
            snprintf(out->message, ZX_CODEC_MESSAGE_SIZE, "PNG: out of memory");
        }
        /* Drops bytes already written before the failure but leaves the message for the caller. */
        zx_free_buffer(out);
    }
    return ok;
}
