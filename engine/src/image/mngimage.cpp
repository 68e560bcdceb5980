// PNG pictures (and the first frame of other streams libmng reads) through libmng's callback
// interface, from memory, into a blue, green, red, alpha canvas.
#include "imagecommon.h"

#include "clock.h"
#include "debug.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <libmng.h>
#include <zlib.h>

namespace Engine
{
    namespace
    {
        // libmng keeps its own copies of pictures beside our canvas; one block larger than two
        // 16-bit RGBA copies of the largest accepted picture only comes from hostile data.
        constexpr size_t kMaxMngBlock = size_t(kMaxImageDimension) * kMaxImageDimension * 8;

        // Display turns allowed before the first frame shows; each ends in a timer wait.
        constexpr int kMaxDisplayTurns = 64;

        // One decode's state, handed to every callback as the handle's user data.
        struct sMngDecodeState
        {
            const uint8_t* m_data = nullptr;
            size_t m_size = 0;
            size_t m_offset = 0;
            sDecodedImage* m_out = nullptr; // its pixels become the canvas once the header is read
            std::vector<uint8_t> m_spare;   // takes lines outside the canvas, should libmng ask
            uint8_t* m_canvas = nullptr;
            uint32_t m_width = 0;
            uint32_t m_height = 0;
            uint32_t m_refreshes = 0;
            // Canvas lines asked for: a one-pass decode asks for each line once to clear it and
            // once more for each row it draws.
            uint64_t m_linesAsked = 0;
            bool m_sizeRefused = false;
            bool m_outOfMemory = false;
            uint32_t m_claimedWidth = 0;
            uint32_t m_claimedHeight = 0;
        };

        sMngDecodeState& stateOf(mng_handle handle)
        {
            return *static_cast<sMngDecodeState*>(mng_get_userdata(handle));
        }

        // libmng relies on zeroed memory.
        mng_ptr MNG_DECL allocateMng(mng_size_t size)
        {
            return size <= kMaxMngBlock ? std::calloc(1, size) : nullptr;
        }

        void MNG_DECL freeMng(mng_ptr block, mng_size_t)
        {
            std::free(block);
        }

        mng_bool MNG_DECL openMngStream(mng_handle)
        {
            return MNG_TRUE;
        }

        mng_bool MNG_DECL closeMngStream(mng_handle)
        {
            return MNG_TRUE;
        }

        // Copies what is left up to the request; a short count at the end makes libmng fail.
        mng_bool MNG_DECL readMngData(mng_handle handle, mng_ptr buffer, mng_uint32 wanted, mng_uint32p got)
        {
            sMngDecodeState& state = stateOf(handle);
            const size_t count = std::min<size_t>(wanted, state.m_size - state.m_offset);
            std::memcpy(buffer, state.m_data + state.m_offset, count);
            state.m_offset += count;
            *got = static_cast<mng_uint32>(count);
            return MNG_TRUE;
        }

        // Refuses a picture too large before libmng sets memory aside for it; else makes the
        // canvas, fully transparent because libmng blends onto what it holds.
        mng_bool MNG_DECL checkMngHeader(mng_handle handle, mng_uint32 width, mng_uint32 height)
        {
            sMngDecodeState& state = stateOf(handle);
            if (!isImageSizeAccepted(width, height))
            {
                state.m_sizeRefused = true;
                state.m_claimedWidth = width;
                state.m_claimedHeight = height;
                return MNG_FALSE;
            }
            try
            {
                state.m_out->m_pixels.assign(size_t(width) * height * 4, 0);
                state.m_spare.assign(size_t(width) * 4, 0);
            }
            catch (const std::bad_alloc&)
            {
                state.m_outOfMemory = true;
                return MNG_FALSE;
            }
            state.m_canvas = state.m_out->m_pixels.data();
            state.m_width = width;
            state.m_height = height;
            return MNG_TRUE;
        }

        mng_uint32 MNG_DECL mngTickCount(mng_handle)
        {
            return static_cast<mng_uint32>(monotonicMilliseconds());
        }

        mng_bool MNG_DECL setMngTimer(mng_handle, mng_uint32)
        {
            return MNG_TRUE;
        }

        mng_ptr MNG_DECL mngCanvasLine(mng_handle handle, mng_uint32 line)
        {
            sMngDecodeState& state = stateOf(handle);
            ++state.m_linesAsked;
            if (line >= state.m_height || !state.m_canvas)
                return state.m_spare.empty() ? nullptr : state.m_spare.data();
            return state.m_canvas + size_t(line) * state.m_width * 4;
        }

        mng_bool MNG_DECL refreshMng(mng_handle handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32)
        {
            ++stateOf(handle).m_refreshes;
            return MNG_TRUE;
        }

        uint32_t readBigEndian32(const uint8_t* bytes)
        {
            return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
        }

        // True when the stream is a run of whole chunks after its 8-byte signature, each with the
        // right check sum. zlib's sum is several times faster than libmng's own, so a stream that
        // passes here is read without libmng's check; any other goes through it, which keeps its
        // answers on damaged data.
        bool areChunkSumsRight(const uint8_t* bytes, size_t size)
        {
            constexpr size_t kSignature = 8;
            if (size < kSignature)
                return false;
            size_t offset = kSignature;
            while (offset < size)
            {
                if (size - offset < 12)
                    return false;
                const uint32_t length = readBigEndian32(bytes + offset);
                if (length > size - offset - 12)
                    return false;
                const uint8_t* typeAndData = bytes + offset + 4;
                uLong sum = crc32(0L, Z_NULL, 0);
                for (size_t done = 0; done < size_t(length) + 4;)
                {
                    const size_t step = std::min<size_t>(size_t(length) + 4 - done, 1u << 30);
                    sum = crc32(sum, typeAndData + done, static_cast<uInt>(step));
                    done += step;
                }
                if (uint32_t(sum) != readBigEndian32(typeAndData + 4 + length))
                    return false;
                offset += size_t(length) + 12;
            }
            return true;
        }

        // libmng's own reason for its last error, for the trace.
        std::string mngReason(mng_handle handle)
        {
            mng_int8 severity = 0;
            mng_chunkid chunk = 0;
            mng_uint32 sequence = 0;
            mng_int32 extra1 = 0;
            mng_int32 extra2 = 0;
            mng_pchar text = nullptr;
            const mng_retcode code = mng_getlasterror(handle, &severity, &chunk, &sequence, &extra1, &extra2, &text);
            return "libmng code " + std::to_string(code) + (text ? std::string(", ") + text : std::string());
        }

        // Owns the libmng handle for one decode.
        class cMngHandle
        {
        public:
            explicit cMngHandle(sMngDecodeState& state)
                : m_handle(mng_initialize(&state, allocateMng, freeMng, MNG_NULL))
            {
            }
            ~cMngHandle()
            {
                if (m_handle)
                    mng_cleanup(&m_handle);
            }
            cMngHandle(const cMngHandle&) = delete;
            cMngHandle& operator=(const cMngHandle&) = delete;

            mng_handle get() const { return m_handle; }

        private:
            mng_handle m_handle;
        };

        // Fails with one of the fixed texts, the library's reason going to the trace only.
        bool failMng(sDecodedImage& out, const char* text, mng_handle handle)
        {
            if (handle)
                debugLog("PNG image not decoded (%s).", mngReason(handle).c_str());
            return failImageDecode(out, text);
        }

        // A PNG that is not interlaced can be shown while it is read (onePass); other streams are
        // read whole first and then shown, so that a later frame's damage is seen before the
        // first frame is drawn. incomplete tells that a one-pass decode drew less than every row.
        bool runMngDecode(const uint8_t* bytes, size_t size, bool onePass, sDecodedImage& out, bool& incomplete)
        {
            sMngDecodeState state;
            state.m_data = bytes;
            state.m_size = size;
            cMngHandle owner(state);
            const mng_handle handle = owner.get();
            if (!handle)
                return failMng(out, "Can't initialize LIBMNG.", nullptr);
            // This libmng also insists on stream open and close routines; from memory they do nothing.
            if (mng_setcb_openstream(handle, openMngStream) != MNG_NOERROR ||
                mng_setcb_closestream(handle, closeMngStream) != MNG_NOERROR ||
                mng_setcb_readdata(handle, readMngData) != MNG_NOERROR)
                return failMng(out, "Error mng_setcb_readdata.", handle);
            // This libmng only warns about a damaged critical chunk by default and goes on with
            // it; a damaged ancillary chunk is left out, as other PNG readers do.
            const mng_uint32 crcMode = areChunkSumsRight(bytes, size)
                                           ? mng_uint32(MNG_CRC_INPUT_PRESENT)
                                           : mng_uint32(MNG_CRC_INPUT_PRESENT | MNG_CRC_ANCILLARY_DISCARD | MNG_CRC_CRITICAL_ERROR);
            if (mng_set_crcmode(handle, crcMode) != MNG_NOERROR)
                return failMng(out, "Error mng_read.", handle);
            if (mng_setcb_processheader(handle, checkMngHeader) != MNG_NOERROR)
                return failMng(out, "Error mng_read.", handle);
            if (mng_setcb_gettickcount(handle, mngTickCount) != MNG_NOERROR)
                return failMng(out, "Error mng_setcb_gettickcount.", handle);
            if (mng_setcb_settimer(handle, setMngTimer) != MNG_NOERROR)
                return failMng(out, "Error mng_setcb_settimer.", handle);
            if (mng_setcb_getcanvasline(handle, mngCanvasLine) != MNG_NOERROR)
                return failMng(out, "Error mng_setcb_getcanvasline.", handle);
            if (mng_setcb_refresh(handle, refreshMng) != MNG_NOERROR)
                return failMng(out, "Error mng_setcb_refresh.", handle);

            if (mng_set_canvasstyle(handle, MNG_CANVAS_BGRA8) != MNG_NOERROR)
                return failMng(out, "Error mng_display.", handle);
            state.m_out = &out;

            // One pass reads the whole stream too, so damage after the picture still refuses
            // it. Even a plain PNG ends its display in a timer wait (the frame's delay); an
            // animation waits after each frame. Only the first one is wanted.
            mng_retcode result = MNG_NOERROR;
            if (onePass)
            {
                if (mng_set_cacheplayback(handle, MNG_FALSE) != MNG_NOERROR)
                    return failMng(out, "Error mng_read.", handle);
                result = mng_readdisplay(handle);
                for (int turn = 0; result == MNG_NEEDTIMERWAIT && turn < kMaxDisplayTurns; ++turn)
                    result = mng_display_resume(handle);
            }
            else
                result = mng_read(handle);
            if (result != MNG_NOERROR && !(result == MNG_NEEDTIMERWAIT && (!onePass || state.m_refreshes > 0)))
            {
                if (state.m_sizeRefused)
                    return failImageDecode(out, imageSizeRefusal("PNG", state.m_claimedWidth, state.m_claimedHeight));
                if (state.m_outOfMemory)
                    return failImageDecode(out, "PNG image not decoded: out of memory.");
                return failMng(out, "Error mng_read.", handle);
            }
            const uint32_t width = state.m_width;
            const uint32_t height = state.m_height;
            if (!state.m_canvas || !isImageSizeAccepted(width, height))
                return failImageDecode(out, imageSizeRefusal("PNG", width, height));
            if (onePass && state.m_linesAsked < uint64_t(height) * 2)
            {
                incomplete = true;
                return false;
            }
            if (!onePass)
            {
                result = mng_display(handle);
                for (int turn = 0; result == MNG_NEEDTIMERWAIT && state.m_refreshes == 0 && turn < kMaxDisplayTurns; ++turn)
                    result = mng_display_resume(handle);
                if (result != MNG_NOERROR && result != MNG_NEEDTIMERWAIT)
                    return failMng(out, "Error mng_display.", handle);
            }

            out.m_width = width;
            out.m_height = height;
            out.m_format = eImagePixelFormat::kA8R8G8B8;
            return true;
        }
    }

    bool decodeMngImage(const uint8_t* bytes, size_t size, sDecodedImage& out)
    {
        out = sDecodedImage();
        if (!bytes)
            return failImageDecode(out, "Error mng_read.");
        // The interlace byte of the header, which a PNG's first chunk always is.
        constexpr size_t kInterlaceByte = 28;
        const bool onePass = classifyImageData(bytes, size) == eImageEncoding::kPng && size > kInterlaceByte &&
                             bytes[kInterlaceByte] == 0;
        try
        {
            bool incomplete = false;
            if (runMngDecode(bytes, size, onePass, out, incomplete))
                return true;
            if (!incomplete)
                return false;
            // A picture with rows missing from its data comes out as the two-pass reading gives it.
            out = sDecodedImage();
            return runMngDecode(bytes, size, false, out, incomplete);
        }
        catch (const std::bad_alloc&)
        {
            return failImageDecode(out, "PNG image not decoded: out of memory.");
        }
    }
}
