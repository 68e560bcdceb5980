// Ogg Vorbis decoding through vorbisfile, reading an engine file through four callbacks.
#include "resource/pcmwave.h"

#include "file/ifile.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>

namespace Engine
{
    namespace
    {
        // The file and the position vorbisfile asks for (iFile has no way to tell it).
        struct sOggSource
        {
            iFile* file;
            int64_t position;
            int64_t size;
        };

        size_t oggRead(void* buffer, size_t size, size_t count, void* source)
        {
            auto* ogg = static_cast<sOggSource*>(source);
            const uint64_t wanted = static_cast<uint64_t>(size) * count;
            const uint32_t ask = static_cast<uint32_t>(std::min<uint64_t>(wanted, UINT32_MAX));
            const uint32_t got = ogg->file->read(buffer, ask);
            ogg->position += got;
            return size ? got / size : 0;
        }

        int oggSeek(void* source, ogg_int64_t offset, int origin)
        {
            auto* ogg = static_cast<sOggSource*>(source);
            int64_t target = 0;
            if (origin == SEEK_SET)
                target = offset;
            else if (origin == SEEK_CUR)
                target = ogg->position + offset;
            else if (origin == SEEK_END)
                target = ogg->size + offset;
            else
                return -1;
            if (target < 0 || target > ogg->size || target > INT32_MAX)
                return -1;
            if (ogg->file->seek(static_cast<int32_t>(target), kSeekSet) < 0)
                return -1;
            ogg->position = target;
            return 0;
        }

        int oggClose(void*)
        {
            return 0;
        }

        long oggTell(void* source)
        {
            return static_cast<long>(static_cast<sOggSource*>(source)->position);
        }

        // What a stream may claim at most: the audio library takes no larger buffer.
        constexpr int64_t kMaxPcmBytes = INT_MAX;
        // Decoded bytes are added in steps of this size, so a stream whose stated length is far
        // beyond its real content never takes the stated memory up front.
        constexpr uint32_t kReadStep = 64 * 1024;
    }

    bool cPcmWave::decodeOgg(iFile& file)
    {
        release();
        if (file.seek(0, kSeekSet) < 0)
            return false;
        sOggSource source{&file, 0, file.getSize()};
        const ov_callbacks callbacks{oggRead, oggSeek, oggClose, oggTell};
        OggVorbis_File vorbis;
        if (ov_open_callbacks(&source, &vorbis, nullptr, 0, callbacks) < 0)
            return false; // vorbisfile has released its state already

        bool ok = false;
        const vorbis_info* info = ov_info(&vorbis, -1);
        const ogg_int64_t samples = ov_pcm_total(&vorbis, -1);
        if (info && info->channels > 0 && info->rate > 0 && samples >= 0
            && samples <= kMaxPcmBytes / (2 * info->channels) && ov_pcm_seek(&vorbis, 0) == 0)
        {
            const uint32_t size = static_cast<uint32_t>(samples * info->channels * 2);
            std::vector<uint8_t> data;
            data.reserve(std::min<uint32_t>(size, 16u * kReadStep));
            ok = true;
            while (data.size() < size)
            {
                const size_t done = data.size();
                const uint32_t want = std::min<uint32_t>(kReadStep, size - static_cast<uint32_t>(done));
                data.resize(done + want);
                int bitstream = 0;
                const long got = ov_read(&vorbis, reinterpret_cast<char*>(data.data() + done), static_cast<int>(want),
                                         0 /* little-endian */, 2, 1 /* signed */, &bitstream);
                if (got < 0)
                {
                    ok = false;
                    break;
                }
                data.resize(done + static_cast<size_t>(got));
                // The stream ended before its stated length: keep the samples it had.
                if (got == 0)
                    break;
            }
            // Half a sample frame cannot be played.
            const size_t frame = static_cast<size_t>(info->channels) * 2;
            data.resize(data.size() - data.size() % frame);
            if (ok && !data.empty())
            {
                m_data = std::move(data);
                m_channels = static_cast<uint32_t>(info->channels);
                m_frequency = static_cast<uint32_t>(info->rate);
                m_bits = 16;
            }
            else
            {
                ok = false;
            }
        }
        ov_clear(&vorbis);
        return ok;
    }
}
