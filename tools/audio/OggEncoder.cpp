/*
 * Compresses interleaved 16-bit samples to Ogg Vorbis in memory. Samples go to the analysis state
 * in blocks of up to 1024 frames; after each one, drainBlocks turns the finished analysis blocks
 * into packets and the packets into pages, which appendPage copies to the result. The three header
 * packets go in first, and a write of zero frames marks the end before the last pages are flushed.
 */
#include "OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

const int kFramesPerBlock = 1024;

// The page points into memory of the stream, so its bytes are copied before the next call on that
// stream.
void appendPage(std::string& bytes, const ogg_page& page)
{
    bytes.append(reinterpret_cast<const char*>(page.header), page.header_len);
    bytes.append(reinterpret_cast<const char*>(page.body), page.body_len);
}

// Moves every packet the analysis has finished into pages of the stream.
void drainBlocks(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::string& bytes)
{
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // With a null packet the output goes through the bitrate calls below, which hand over the
        // packets.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            ogg_page page;
            while (ogg_stream_pageout(&stream, &page))
                appendPage(bytes, page);
        }
    }
}

} // namespace

std::string encodeOggVorbis(const std::vector<std::int16_t>& samples, int channels, int sampleRate,
                            float quality, int serialNumber)
{
    if (channels <= 0)
        return {};
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serialNumber);

    std::string bytes;
    ogg_packet identification, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // The audio data starts on a fresh page, as decoders expect.
    while (ogg_stream_flush(&stream, &page))
        appendPage(bytes, page);

    // A trailing partial frame is dropped: 7 stereo samples give 3 frames.
    const std::size_t frames = samples.size() / channels;
    for (std::size_t first = 0; first < frames; first += kFramesPerBlock) {
        const int count = static_cast<int>(std::min<std::size_t>(kFramesPerBlock, frames - first));
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        // Splits the interleaved samples into one array per channel; -32768 becomes exactly -1.
        for (int frame = 0; frame < count; ++frame)
            for (int channel = 0; channel < channels; ++channel)
                buffer[channel][frame] = samples[(first + frame) * channels + channel] / 32768.0f;
        vorbis_analysis_wrote(&dsp, count);
        drainBlocks(dsp, block, stream, bytes);
    }
    vorbis_analysis_wrote(&dsp, 0);
    drainBlocks(dsp, block, stream, bytes);
    while (ogg_stream_flush(&stream, &page))
        appendPage(bytes, page);

    // The info is cleared last because the analysis state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}
