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
            uint8_t* m_canvas = nullptr;
            uint32_t m_width = 0;
            uint32_t m_height = 0;
            uint8_t* m_spareLine = nullptr; // takes lines outside the canvas, should libmng ask
            uint32_t m_refreshes = 0;
            bool m_sizeRefused = false;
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

        // Refuses a picture too large before libmng sets memory aside for it.
        mng_bool MNG_DECL checkMngHeader(mng_handle handle, mng_uint32 width, mng_uint32 height)
        {
            if (isImageSizeAccepted(width, height))
                return MNG_TRUE;
            sMngDecodeState& state = stateOf(handle);
            state.m_sizeRefused = true;
            state.m_claimedWidth = width;
            state.m_claimedHeight = height;
            return MNG_FALSE;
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
            if (line >= state.m_height)
                return state.m_spareLine;
            return state.m_canvas + size_t(line) * state.m_width * 4;
        }

        mng_bool MNG_DECL refreshMng(mng_handle handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32)
        {
            ++stateOf(handle).m_refreshes;
            return MNG_TRUE;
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
    }

    bool decodeMngImage(const uint8_t* bytes, size_t size, sDecodedImage& out)
    {
        out = sDecodedImage();
        if (!bytes)
            return failImageDecode(out, "Error mng_read.");
        try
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
            if (mng_set_crcmode(handle, MNG_CRC_INPUT_PRESENT | MNG_CRC_ANCILLARY_DISCARD | MNG_CRC_CRITICAL_ERROR) !=
                MNG_NOERROR)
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

            if (mng_read(handle) != MNG_NOERROR)
            {
                if (state.m_sizeRefused)
                    return failImageDecode(out, imageSizeRefusal("PNG", state.m_claimedWidth, state.m_claimedHeight));
                return failMng(out, "Error mng_read.", handle);
            }
            const uint32_t width = mng_get_imagewidth(handle);
            const uint32_t height = mng_get_imageheight(handle);
            if (!isImageSizeAccepted(width, height))
                return failImageDecode(out, imageSizeRefusal("PNG", width, height));

            // libmng blends onto what the canvas holds, so it starts fully transparent.
            out.m_pixels.assign(size_t(width) * height * 4, 0);
            std::vector<uint8_t> spareLine(size_t(width) * 4);
            state.m_canvas = out.m_pixels.data();
            state.m_width = width;
            state.m_height = height;
            state.m_spareLine = spareLine.data();
            if (mng_set_canvasstyle(handle, MNG_CANVAS_BGRA8) != MNG_NOERROR)
                return failMng(out, "Error mng_display.", handle);

            // Even a plain PNG ends its display in a timer wait (the frame's delay), after the
            // picture is drawn; an animation waits after each frame. Only the first one is wanted.
            mng_retcode result = mng_display(handle);
            for (int turn = 0; result == MNG_NEEDTIMERWAIT && state.m_refreshes == 0 && turn < kMaxDisplayTurns; ++turn)
                result = mng_display_resume(handle);
            if (result != MNG_NOERROR && result != MNG_NEEDTIMERWAIT)
                return failMng(out, "Error mng_display.", handle);

            out.m_width = width;
            out.m_height = height;
            out.m_format = eImagePixelFormat::kA8R8G8B8;
            return true;
        }
        catch (const std::bad_alloc&)
        {
            return failImageDecode(out, "PNG image not decoded: out of memory.");
        }
    }
}
