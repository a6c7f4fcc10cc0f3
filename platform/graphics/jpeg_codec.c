/*
 * Turns JPEG bytes into malloc'd rgb or palette pixels and rgb rows into JPEG bytes, reporting a
 * libjpeg failure as a return value of 0 plus a message. Each entry point sets up an ErrorTrap and
 * calls setjmp before its first libjpeg call, so that a callback deep inside the library can jump
 * back out. Results and messages are written to the caller's struct, which outlives the jump.
 * After a success the caller owns the memory and releases it with zx_free_decoded or
 * zx_free_buffer.
 */
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/graphics/codec_c.h"

/* Progressive files can hold any number of scans; real ones hold a dozen or so. Bounding them
   keeps a damaged file from taking minutes to decode. */
enum { MAX_SCANS = 256 };

/* pub must stay the first member: libjpeg knows only that part, and the callbacks cast its address
   back to the whole ErrorTrap. message points into the caller's result struct. */
typedef struct ErrorTrap {
    struct jpeg_error_mgr pub;
    jmp_buf jump;
    char* message;
} ErrorTrap;

/* Same layout rule as ErrorTrap, for the cast from cinfo->progress. */
typedef struct ScanGuard {
    struct jpeg_progress_mgr pub;
    ErrorTrap* trap;
} ScanGuard;

static void on_error(j_common_ptr cinfo) {
    ErrorTrap* trap = (ErrorTrap*)cinfo->err;
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    snprintf(trap->message, ZX_CODEC_MESSAGE_SIZE, "JPEG: %s", text);
    /* error_exit must not return to libjpeg, so control leaves through the jump. */
    longjmp(trap->jump, 1);
}

static void on_message(j_common_ptr cinfo, int level) {
    ErrorTrap* trap = (ErrorTrap*)cinfo->err;
    /* Negative levels are warnings, the rest trace output. Apart from the early end handled below,
       a warning is only counted and decoding goes on. */
    if (level < 0) {
        trap->pub.num_warnings++;
        /* libjpeg would go on and fill the missing rows with grey; stop at once instead */
        if (cinfo->err->msg_code == JWRN_JPEG_EOF) {
            snprintf(trap->message, ZX_CODEC_MESSAGE_SIZE, "JPEG: data ends before the picture is complete");
            longjmp(trap->jump, 1);
        }
    }
}

/* Stands in for libjpeg's default, which prints to stderr. */
static void on_output(j_common_ptr cinfo) {
    (void)cinfo;
}

static void on_progress(j_common_ptr cinfo) {
    ScanGuard* guard = (ScanGuard*)cinfo->progress;
    /* Only a decompressor has input_scan_number, so the kind is tested before the cast. Scan 256
       still passes; scan 257 ends the decode. */
    if (cinfo->is_decompressor && ((j_decompress_ptr)cinfo)->input_scan_number > MAX_SCANS) {
        snprintf(guard->trap->message, ZX_CODEC_MESSAGE_SIZE, "JPEG: more than %d scans", MAX_SCANS);
        longjmp(guard->trap->jump, 1);
    }
}

static void init_trap(ErrorTrap* trap, char* message) {
    memset(trap, 0, sizeof *trap);
    jpeg_std_error(&trap->pub);
    /* Set after jpeg_std_error, which would otherwise overwrite these with its defaults. */
    trap->pub.error_exit = on_error;
    trap->pub.emit_message = on_message;
    trap->pub.output_message = on_output;
    trap->message = message;
}

int zx_jpeg_decode(const unsigned char* data, size_t size, int toPalette, ZxLimits limits, ZxDecoded* out) {
    struct jpeg_decompress_struct cinfo;
    ErrorTrap trap;
    ScanGuard guard;
    size_t rowBytes;
    int i;

    memset(out, 0, sizeof *out);
    if (size == 0) {
        snprintf(out->message, ZX_CODEC_MESSAGE_SIZE, "JPEG: no data");
        return 0;
    }
    init_trap(&trap, out->message);
    memset(&guard, 0, sizeof guard);
    guard.pub.progress_monitor = on_progress;
    guard.trap = &trap;
    /* err must be in place before jpeg_create_decompress, which reports errors through it. That
       call clears most of the struct, so progress can only be set afterwards. */
    cinfo.err = &trap.pub;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&cinfo);
        /* Still NULL if the failure came before the malloc, and free accepts that. */
        free(out->pixels);
        out->pixels = NULL;
        return 0;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &guard.pub;
    jpeg_mem_src(&cinfo, data, (unsigned long)size);
    jpeg_read_header(&cinfo, TRUE);

    /* Tested before jpeg_start_decompress, which allocates working memory according to the picture
       size. The product is formed in long long because 65536 x 65536 would wrap to 0 in 32 bits. */
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > (JDIMENSION)limits.maxSide ||
        cinfo.image_height > (JDIMENSION)limits.maxSide ||
        (long long)cinfo.image_width * (long long)cinfo.image_height > limits.maxPixels) {
        snprintf(out->message, ZX_CODEC_MESSAGE_SIZE, "JPEG: picture size %u x %u is larger than supported",
                 (unsigned)cinfo.image_width, (unsigned)cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        snprintf(out->message, ZX_CODEC_MESSAGE_SIZE, "JPEG: CMYK pictures are not supported");
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }
    /* Grey files are expanded to three components as well, so the caller sees one true-colour
       layout. */
    cinfo.out_color_space = JCS_RGB;
    if (toPalette) {
        cinfo.quantize_colors = TRUE;
        cinfo.desired_number_of_colors = 256;
        cinfo.two_pass_quantize = TRUE;
        cinfo.dither_mode = JDITHER_FS;
    }
    jpeg_start_decompress(&cinfo);

    out->width = (int)cinfo.output_width;
    out->height = (int)cinfo.output_height;
    out->channels = toPalette ? 1 : 3;
    out->bitDepth = 8;
    /* The row size below is built from out->channels; a different component count would make
       libjpeg write past the row. */
    if (cinfo.output_components != out->channels) {
        snprintf(out->message, ZX_CODEC_MESSAGE_SIZE, "JPEG: unexpected %d output components",
                 cinfo.output_components);
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }
    rowBytes = (size_t)out->width * (size_t)out->channels;
    out->pixels = (unsigned char*)malloc(rowBytes * (size_t)out->height);
    if (out->pixels == NULL) {
        snprintf(out->message, ZX_CODEC_MESSAGE_SIZE, "JPEG: out of memory");
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out->pixels + (size_t)cinfo.output_scanline * rowBytes;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    /* The colormap belongs to cinfo and has to be copied before the destroy. It is stored by
       component, the output by entry: colour 2 lands in bytes 6, 7 and 8. */
    if (toPalette) {
        out->paletteSize = cinfo.actual_number_of_colors;
        for (i = 0; i < out->paletteSize && i < 256; ++i) {
            out->palette[i * 3] = cinfo.colormap[0][i];
            out->palette[i * 3 + 1] = cinfo.colormap[1][i];
            out->palette[i * 3 + 2] = cinfo.colormap[2][i];
        }
    }
    /* Reads on to the end marker, so this can still jump to the failure branch after the last row. */
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return 1;
}

int zx_jpeg_encode(const unsigned char* rgb, int width, int height, int quality, ZxBuffer* out) {
    struct jpeg_compress_struct cinfo;
    ErrorTrap trap;
    unsigned long bufferSize = 0;

    memset(out, 0, sizeof *out);
    init_trap(&trap, out->message);
    cinfo.err = &trap.pub;
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&cinfo);
        /* out->data always holds the destination's current buffer: it lives outside this frame */
        zx_free_buffer(out);
        return 0;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out->data, &bufferSize);
    cinfo.image_width = (JDIMENSION)width;
    cinfo.image_height = (JDIMENSION)height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    /* Depends on in_color_space and resets the other parameters, so the header and quality
       settings follow it. */
    jpeg_set_defaults(&cinfo);
    cinfo.write_JFIF_header = TRUE;
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = (JSAMPROW)(rgb + (size_t)cinfo.next_scanline * (size_t)width * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    /* bufferSize holds the final length only once jpeg_finish_compress has closed the destination. */
    out->size = bufferSize;
    return 1;
}

/* Resets the pointer, so a second call does nothing. */
void zx_free_decoded(ZxDecoded* decoded) {
    free(decoded->pixels);
    decoded->pixels = NULL;
}

void zx_free_buffer(ZxBuffer* buffer) {
    free(buffer->data);
    buffer->data = NULL;
    buffer->size = 0;
}
