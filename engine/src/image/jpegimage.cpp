// JPEG pictures through libjpeg, from memory, into blue, green, red, alpha pixels. libjpeg ends
// a failed call through our error routine, which jumps back here instead of returning.
#include "imagecommon.h"

#include "debug.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jerror.h>
#include <jpeglib.h>

namespace Engine
{
    namespace
    {
        // Progressive pictures may hold any number of scans; a hostile one with thousands of
        // tiny scans would take minutes. Real pictures have about ten.
        constexpr int kMaxJpegScans = 500;

        struct sJpegErrorManager
        {
            jpeg_error_mgr m_base;
            std::jmp_buf m_jump;
            char m_message[JMSG_LENGTH_MAX]; // why the decode ended, for the caller's error text
        };

        // All libjpeg state of one decode. It lives in the caller's frame, so nothing the jump
        // skips over needs destroying and no value changed after setjmp sits in a register.
        struct sJpegDecodeState
        {
            jpeg_decompress_struct m_info;
            sJpegErrorManager m_error;
            jpeg_source_mgr m_source; // the memory source over the caller's bytes
            jpeg_progress_mgr m_progress;
        };

        void traceJpegMessage(j_common_ptr info)
        {
            char text[JMSG_LENGTH_MAX];
            (*info->err->format_message)(info, text);
            debugLog("%s", text);
        }

        // Never returns into the library: its failed call must not go on.
        [[noreturn]] void leaveJpegDecode(j_common_ptr info)
        {
            auto* error = reinterpret_cast<sJpegErrorManager*>(info->err);
            (*info->err->format_message)(info, error->m_message);
            std::longjmp(error->m_jump, 1);
        }

        // libjpeg only warns when the picture data itself is damaged and fills the rest with
        // grey; such a picture is refused. Other warnings go to the trace and decoding goes on.
        void noteJpegMessage(j_common_ptr info, int level)
        {
            jpeg_error_mgr* error = info->err;
            if (level >= 0)
            {
                if (error->trace_level >= level)
                    (*error->output_message)(info);
                return;
            }
            switch (error->msg_code)
            {
            case JWRN_HIT_MARKER:
            case JWRN_HUFF_BAD_CODE:
            case JWRN_MUST_RESYNC:
            case JWRN_NOT_SEQUENTIAL:
            case JWRN_BOGUS_PROGRESSION:
                leaveJpegDecode(info);
            default:
                if (error->num_warnings == 0)
                    (*error->output_message)(info);
                ++error->num_warnings;
            }
        }

        void initJpegSource(j_decompress_ptr) {}
        void termJpegSource(j_decompress_ptr) {}

        // All the data was there from the start: being asked for more means it is truncated.
        boolean fillJpegSource(j_decompress_ptr info)
        {
            ERREXIT(info, JERR_INPUT_EOF);
            return FALSE;
        }

        void skipJpegSource(j_decompress_ptr info, long count)
        {
            jpeg_source_mgr* source = info->src;
            if (count <= 0)
                return;
            if (static_cast<unsigned long>(count) > source->bytes_in_buffer)
                ERREXIT(info, JERR_INPUT_EOF);
            source->next_input_byte += count;
            source->bytes_in_buffer -= static_cast<size_t>(count);
        }

        void checkJpegScans(j_common_ptr info)
        {
            if (info->is_decompressor &&
                reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans)
            {
                auto* error = reinterpret_cast<sJpegErrorManager*>(info->err);
                std::snprintf(error->m_message, sizeof(error->m_message), "more than %d scans.", kMaxJpegScans);
                std::longjmp(error->m_jump, 1);
            }
        }

        // Runs libjpeg over the bytes into out. On a library error control comes back to the
        // setjmp below; the state is destroyed on every way out. No object with a destructor may
        // live in this frame, nor in the callbacks, while libjpeg runs.
        bool runJpegDecode(sJpegDecodeState& state, const uint8_t* bytes, size_t size, sDecodedImage& out)
        {
            jpeg_decompress_struct& info = state.m_info;
            info.err = jpeg_std_error(&state.m_error.m_base);
            state.m_error.m_base.error_exit = leaveJpegDecode;
            state.m_error.m_base.output_message = traceJpegMessage;
            state.m_error.m_base.emit_message = noteJpegMessage;
            if (setjmp(state.m_error.m_jump))
            {
                jpeg_destroy_decompress(&info);
                return false;
            }
            jpeg_create_decompress(&info);

            state.m_source.next_input_byte = bytes;
            state.m_source.bytes_in_buffer = size;
            state.m_source.init_source = initJpegSource;
            state.m_source.fill_input_buffer = fillJpegSource;
            state.m_source.skip_input_data = skipJpegSource;
            state.m_source.resync_to_restart = jpeg_resync_to_restart;
            state.m_source.term_source = termJpegSource;
            info.src = &state.m_source;
            state.m_progress.progress_monitor = checkJpegScans;
            info.progress = &state.m_progress;

            jpeg_read_header(&info, TRUE);
            if (!isImageSizeAccepted(info.image_width, info.image_height))
            {
                std::snprintf(state.m_error.m_message, sizeof(state.m_error.m_message),
                              "its size %ux%u is empty or larger than %u on a side.", info.image_width,
                              info.image_height, kMaxImageDimension);
                jpeg_destroy_decompress(&info);
                return false;
            }
            // Grey pictures too come out in colour. libjpeg-turbo writes blue, green, red and an
            // opaque alpha straight into the picture's rows; a plain libjpeg gives three colour
            // bytes per pixel, spread out here.
#ifdef JCS_EXTENSIONS
            info.out_color_space = JCS_EXT_BGRA;
#else
            info.out_color_space = JCS_RGB;
#endif
            jpeg_start_decompress(&info);

            const uint32_t width = info.output_width;
            const uint32_t height = info.output_height;
            try
            {
                out.m_pixels.resize(size_t(width) * height * 4);
            }
            catch (const std::bad_alloc&)
            {
                std::snprintf(state.m_error.m_message, sizeof(state.m_error.m_message),
                              "no memory for %ux%u pixels.", width, height);
                jpeg_destroy_decompress(&info);
                return false;
            }
            const size_t stride = size_t(width) * 4;
            const int rowsAtOnce = info.rec_outbuf_height > 0 ? info.rec_outbuf_height : 1;
#ifdef JCS_EXTENSIONS
            JSAMPROW rows[16];
            const int count = rowsAtOnce < 16 ? rowsAtOnce : 16;
            while (info.output_scanline < height)
            {
                const uint32_t first = info.output_scanline;
                const int wanted = static_cast<int>(height - first) < count ? static_cast<int>(height - first) : count;
                for (int r = 0; r < wanted; ++r)
                    rows[r] = out.m_pixels.data() + size_t(first + r) * stride;
                jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(wanted));
            }
#else
            JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                        width * 3, static_cast<JDIMENSION>(rowsAtOnce));
            while (info.output_scanline < height)
            {
                const uint32_t first = info.output_scanline;
                const JDIMENSION got = jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(rowsAtOnce));
                for (JDIMENSION r = 0; r < got; ++r)
                {
                    const uint8_t* src = rows[r];
                    uint8_t* dst = out.m_pixels.data() + size_t(first + r) * stride;
                    for (uint32_t x = 0; x < width; ++x, src += 3, dst += 4)
                    {
                        dst[0] = src[2];
                        dst[1] = src[1];
                        dst[2] = src[0];
                        dst[3] = 255;
                    }
                }
            }
#endif
            jpeg_finish_decompress(&info);
            jpeg_destroy_decompress(&info);
            out.m_width = width;
            out.m_height = height;
            out.m_format = eImagePixelFormat::kA8R8G8B8;
            return true;
        }
    }

    bool decodeJpegImage(const uint8_t* bytes, size_t size, sDecodedImage& out)
    {
        out = sDecodedImage();
        if (!bytes || size < 2)
            return failImageDecode(out, "JPEG image refused: no data.");
        sJpegDecodeState state{};
        if (!runJpegDecode(state, bytes, size, out))
            return failImageDecode(out, std::string("JPEG image not decoded: ") + state.m_error.m_message);
        return true;
    }
}
