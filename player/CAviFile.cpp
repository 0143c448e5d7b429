/*
 * Reads the size, length and single frames of a video through FFmpeg and hands frames out as Qt
 * images. Probe and ReadFrame each open the file afresh, choose the first video stream with a
 * usable size, decode from the start with DecodeFrame and convert with ToImage; ReadFrameSize goes
 * through Probe. Nothing is kept between calls, as unique_ptr owners release the FFmpeg objects on
 * every return path. Failure comes back as false or a null image.
 */
#include "CAviFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <QFile>

#include <memory>

namespace {

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFreer {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

FormatPtr OpenInput(const QString& path) {
    AVFormatContext* context = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (avformat_open_input(&context, name.constData(), nullptr, nullptr) < 0) {
        return {};
    }
    // Ownership starts here, so the early return below closes the input; a failed open has already
    // freed the context itself.
    FormatPtr owned(context);
    // An AVI header carries what we need; only look further when it does not.
    bool known = false;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVCodecParameters* parameters = context->streams[i]->codecpar;
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && parameters->width > 0) {
            known = true;
        }
    }
    // Probing reads packets and is slow, hence the skip when a width is known. Packets it reads
    // are buffered, so decoding still begins at the first one.
    if (!known && avformat_find_stream_info(context, nullptr) < 0) {
        return {};
    }
    return owned;
}

int VideoStream(AVFormatContext* context) {
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVCodecParameters* parameters = context->streams[i]->codecpar;
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && parameters->width > 0 &&
            parameters->height > 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QImage ToImage(const AVFrame* frame, QSize target) {
    if (target.width() <= 0 || target.height() <= 0) {
        return {};
    }
    std::unique_ptr<SwsContext, ScalerFreer> scaler(sws_getContext(
        frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), target.width(),
        target.height(), AV_PIX_FMT_BGRA, SWS_AREA, nullptr, nullptr, nullptr));
    if (!scaler) {
        return {};
    }
    // On little-endian machines Format_RGB32 lies in memory as B, G, R and a filler byte, which
    // matches the BGRA output requested above.
    QImage image(target, QImage::Format_RGB32);
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
    return image;
}

// Frame number `wanted` of the stream (the last one there is when the stream is shorter), in
// its own format; null when none could be decoded.
std::unique_ptr<AVFrame, FrameFreer> DecodeFrame(AVFormatContext* context, int stream, int wanted) {
    const AVCodecParameters* parameters = context->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (codec == nullptr) {
        return {};
    }
    std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), parameters) < 0) {
        return {};
    }
    // One thread avoids the delay of frame threading, so the first frame comes out after fewer
    // packets.
    decoder->thread_count = 1;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        return {};
    }
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    std::unique_ptr<AVFrame, FrameFreer> kept(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    if (!frame || !kept || !packet) {
        return {};
    }
    // Counts frames received: wanted 0 stops after one, wanted 1 after two. A one-frame stream
    // asked for frame 1 ends by flushing, with frame 0 in kept.
    int decoded = 0;
    bool flushed = false;
    while (decoded <= wanted && !flushed) {
        const int read = av_read_frame(context, packet.get());
        if (read < 0) {
            // A null packet starts draining; the inner loop then collects frames the decoder was
            // still holding. Any read error is handled like the end of the file.
            avcodec_send_packet(decoder.get(), nullptr);
            flushed = true;
        } else if (packet->stream_index != stream) {
            av_packet_unref(packet.get());
            continue;
        } else {
            const int sent = avcodec_send_packet(decoder.get(), packet.get());
            av_packet_unref(packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                continue;
            }
        }
        while (decoded <= wanted && avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            // av_frame_move_ref overwrites its target without releasing it, so the previous frame
            // must be dropped first or its buffers leak.
            av_frame_unref(kept.get());
            av_frame_move_ref(kept.get(), frame.get());
            ++decoded;
        }
    }
    if (decoded == 0 || kept->width <= 0 || kept->height <= 0) {
        return {};
    }
    return kept;
}

} // namespace

bool CAviFile::Probe(const QString& path, VideoFileInfo& info, QImage* firstFrame) {
    info = {};
    if (firstFrame != nullptr) {
        *firstFrame = QImage();
    }
    FormatPtr context = OpenInput(path);
    if (!context) {
        return false;
    }
    const int stream = VideoStream(context.get());
    if (stream >= 0) {
        const AVCodecParameters* parameters = context->streams[stream]->codecpar;
        info.frameSize = QSize(parameters->width, parameters->height);
    }
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0) {
        // Container durations count microseconds: 2500000 / 1000 gives 2500 ms.
        info.lengthMs = context->duration / (AV_TIME_BASE / 1000);
    } else if (stream >= 0 && context->streams[stream]->duration != AV_NOPTS_VALUE) {
        const AVStream* s = context->streams[stream];
        // Stream durations count in the stream's own time base: 75 ticks of 1/25 s become 3000 ms.
        info.lengthMs = av_rescale_q(s->duration, s->time_base, AVRational{1, 1000});
    }
    if (firstFrame != nullptr && stream >= 0) {
        if (const auto frame = DecodeFrame(context.get(), stream, 0)) {
            *firstFrame = ToImage(frame.get(), QSize(frame->width, frame->height));
        }
    }
    // True means the file opened; it may still have no video stream or an image left null because
    // decoding failed.
    return true;
}

bool CAviFile::ReadFrameSize(const QString& path, QSize& size) {
    VideoFileInfo info;
    if (!Probe(path, info)) {
        return false;
    }
    size = info.frameSize;
    return true;
}

QImage CAviFile::ReadFrame(const QString& path, const std::function<QSize(QSize)>& fit) {
    FormatPtr context = OpenInput(path);
    if (!context) {
        return {};
    }
    const int stream = VideoStream(context.get());
    if (stream < 0) {
        return {};
    }
    // Index 1 asks for the second frame; a video with a single frame yields that one.
    const auto frame = DecodeFrame(context.get(), stream, 1);
    if (!frame) {
        return {};
    }
    // The callback gets the decoded size and returns the size to scale to; an empty result makes
    // ToImage return a null image.
    return ToImage(frame.get(), fit(QSize(frame->width, frame->height)));
}
