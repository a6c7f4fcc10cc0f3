/* Plain C entry points of the libjpeg and libpng codecs. Both libraries report errors by
   longjmp, so every call into them happens inside these C functions: control never jumps
   across a C++ frame, and no C++ exception ever passes through the libraries. */
#ifndef ZORBRIX_PLATFORM_GRAPHICS_CODEC_C_H
#define ZORBRIX_PLATFORM_GRAPHICS_CODEC_C_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { ZX_CODEC_MESSAGE_SIZE = 256 };

/* A decoded picture. pixels holds height rows of width * channels bytes, top row first;
   channels is 1 (palette indices), 3 (RGB) or 4 (RGBA). */
typedef struct ZxDecoded {
    unsigned char* pixels;
    int width;
    int height;
    int channels;
    int bitDepth;    /* as stored (PNG palette pictures: 1, 2, 4 or 8) */
    int paletteSize; /* entries in palette, 0 without one */
    unsigned char palette[256 * 3];
    unsigned char paletteAlpha[256];
    int hasPaletteAlpha;
    char message[ZX_CODEC_MESSAGE_SIZE];
} ZxDecoded;

/* An encoded file; data is malloc'ed and released with zx_free_buffer. */
typedef struct ZxBuffer {
    unsigned char* data;
    size_t size;
    char message[ZX_CODEC_MESSAGE_SIZE];
} ZxBuffer;

typedef struct ZxLimits {
    int maxSide;
    long long maxPixels;
} ZxLimits;

/* Each returns 1 on success and 0 with a message on failure; on failure nothing is left to
   release. A decoded picture's pixels are released with zx_free_decoded. */
int zx_jpeg_decode(const unsigned char* data, size_t size, int toPalette, ZxLimits limits, ZxDecoded* out);
int zx_jpeg_encode(const unsigned char* rgb, int width, int height, int quality, ZxBuffer* out);
int zx_png_decode(const unsigned char* data, size_t size, ZxLimits limits, ZxDecoded* out);
/* channels 1 (indices into palette), 3 (RGB) or 4 (RGBA). */
int zx_png_encode(const unsigned char* pixels, int width, int height, int channels,
                  const unsigned char* palette, int paletteSize, ZxBuffer* out);

void zx_free_decoded(ZxDecoded* decoded);
void zx_free_buffer(ZxBuffer* buffer);

#ifdef __cplusplus
}
#endif

#endif
