// Which elements a graph gets, and how they are joined:
//
//   video source - tee -+- converter - frame sink
//                       +- converter - codec -+- multiplexer - file
//   audio source - tee -+- converter - codec -+
//                       +- converter - audio renderer
#include <gst/video/video.h>

#include <algorithm>
#include <string_view>

#include "formats/common/reading.h"
#include "imagecore/streams/file_names.h"
#include "imageio/video/filter_graph.h"
#include "imageio/video/mpeg4_in_avi.h"

namespace qm::video {
namespace {

constexpr const char* kPlaylists =
    "application/x-hls; application/dash+xml; application/vnd.ms-sstr+xml; application/sdp";

bool HasMediaType(const GstCaps* caps, std::string_view prefix) {
    if (gst_caps_get_size(caps) == 0) return false;
    return std::string_view(gst_structure_get_name(gst_caps_get_structure(caps, 0))).starts_with(prefix);
}

bool Matches(const GstCaps* caps, const char* kinds) {
    return gst_caps_is_subset(caps, CapsRef(gst_caps_from_string(kinds)).get());
}

bool HasExtension(const QString& fileName, const char* extension) {
    return IEExtractFileExt(fileName) == extension;
}

// The renderer is a bin around whichever sink suits the system.
void SetDriftTolerance(GstElement* renderer, std::chrono::microseconds tolerance) {
    const Ref<GObject> sink(gst_child_proxy_get_child_by_index(GST_CHILD_PROXY(renderer), 0));
    if (!sink || !HasProperty(GST_ELEMENT(sink.get()), "drift-tolerance")) return;
    g_object_set(sink.get(), "drift-tolerance", std::max<gint64>(tolerance.count(), 1), nullptr);
}

// The signal's own type is a deprecated one.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
GValueArray* ListOf(GstElementFactory* factory) {
    GValueArray* factories = g_value_array_new(1);
    GValue value = G_VALUE_INIT;
    g_value_init(&value, GST_TYPE_ELEMENT_FACTORY);
    g_value_set_object(&value, factory);
    g_value_array_append(factories, &value);
    g_value_unset(&value);
    return factories;
}

// The JPEG decoder that would be chosen has no planes but 4:2:0, into which it squeezes 4:2:2 and 4:4:4 pictures, and
// badly. libav's keeps a picture's own planes, but takes only frames that have been parsed.
GValueArray* ChooseJpegDecoder(GstElement*, GstPad*, GstCaps* caps, GValueArray*, gpointer) {
    if (!Matches(caps, "image/jpeg")) return nullptr;
    const Ref<GstElementFactory> parser(gst_element_factory_find("jpegparse"));
    const Ref<GstElementFactory> decoder(gst_element_factory_find("avdec_mjpeg"));
    if (!parser || !decoder) return nullptr;
    return ListOf(Matches(caps, "image/jpeg,parsed=true") ? decoder.get() : parser.get());
}
G_GNUC_END_IGNORE_DEPRECATIONS

// Its size, where the caps name one.
std::optional<QSize> FrameSizeOf(const GstCaps* caps) {
    if (gst_caps_get_size(caps) == 0) return std::nullopt;
    const GstStructure* format = gst_caps_get_structure(caps, 0);
    int width = 0;
    int height = 0;
    if (!gst_structure_get_int(format, "width", &width) || !gst_structure_get_int(format, "height", &height)) {
        return std::nullopt;
    }
    return QSize(width, height);
}

bool IsDemultiplexer(GstElement* element) {
    GstElementFactory* factory = element ? gst_element_get_factory(element) : nullptr;
    const char* kinds = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
    return kinds && std::string_view(kinds).find("Demux") != std::string_view::npos;
}

// AV1 keeps an RGB picture as planes of green, blue and red in the places of Y, U and V, and says so by its matrix;
// its decoder delivers them as 4:4:4 YUV, which the converter takes for BT.601 whatever the caps' matrix. GStreamer's
// planar RGB layouts hold the same planes in the same order.
struct RgbPlanes {
    const char* Name;
    GstVideoFormat Format;
};

std::optional<RgbPlanes> RgbPlanesOf(const GstCaps* caps) {
    if (gst_caps_get_size(caps) == 0) return std::nullopt;
    const GstStructure* structure = gst_caps_get_structure(caps, 0);
    const char* format = gst_structure_get_string(structure, "format");
    const char* colorimetry = gst_structure_get_string(structure, "colorimetry");
    GstVideoColorimetry colours{};
    if (!format || !colorimetry || !gst_video_colorimetry_from_string(&colours, colorimetry) ||
        colours.matrix != GST_VIDEO_COLOR_MATRIX_RGB) {
        return std::nullopt;
    }
    const std::string_view planes(format);
    if (planes == "Y444") return RgbPlanes{"GBR", GST_VIDEO_FORMAT_GBR};
    if (planes == "Y444_10LE") return RgbPlanes{"GBR_10LE", GST_VIDEO_FORMAT_GBR_10LE};
    if (planes == "Y444_12LE") return RgbPlanes{"GBR_12LE", GST_VIDEO_FORMAT_GBR_12LE};
    return std::nullopt;
}

// Names such frames by what their planes hold, in their caps and in the layout that each buffer carries.
void ShowRgbPlanesAsRgb(GstPad* pad) {
    using Relabelling = std::atomic<GstVideoFormat>;
    const auto relabel = +[](GstPad*, GstPadProbeInfo* info, gpointer data) {
        auto& rgb = *static_cast<Relabelling*>(data);
        if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
            const GstVideoFormat format = rgb;
            if (format == GST_VIDEO_FORMAT_UNKNOWN) return GST_PAD_PROBE_OK;
            GstBuffer* buffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(info));
            GST_PAD_PROBE_INFO_DATA(info) = buffer;
            if (GstVideoMeta* layout = gst_buffer_get_video_meta(buffer)) layout->format = format;
            return GST_PAD_PROBE_OK;
        }
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) != GST_EVENT_CAPS) return GST_PAD_PROBE_OK;
        GstCaps* caps = nullptr;
        gst_event_parse_caps(event, &caps);
        const auto planes = RgbPlanesOf(caps);
        rgb = planes ? planes->Format : GST_VIDEO_FORMAT_UNKNOWN;
        if (!planes) return GST_PAD_PROBE_OK;
        const CapsRef relabelled(gst_caps_copy_nth(caps, 0));
        GValue name = G_VALUE_INIT;
        g_value_init(&name, G_TYPE_STRING);
        g_value_set_static_string(&name, planes->Name);
        gst_structure_set_value(gst_caps_get_structure(relabelled.get(), 0), "format", &name);
        g_value_unset(&name);
        GST_PAD_PROBE_INFO_DATA(info) = gst_event_new_caps(relabelled.get());
        gst_event_unref(event);
        return GST_PAD_PROBE_OK;
    };
    const auto forget = [](gpointer data) { delete static_cast<Relabelling*>(data); };
    gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM), relabel,
                      new Relabelling(GST_VIDEO_FORMAT_UNKNOWN), forget);
}

}  // namespace

void RequireAllowedFrames(QSize size) {
    // As measured for MPEG-4 and H.264 of 8000 x 8000 and 13000 x 13000: 14 to 15 bytes a pixel.
    constexpr int kBytesPerPixel = 16;
    RequireAllowedSize(size);
    // The decoder takes them itself, on threads of its own, and gives the frame to the picture.
    LoadBudget::Current().Check(LoadPart::Frames, static_cast<double>(size.width()) * size.height() * kBytesPerPixel,
                                QString("A video of %1 x %2 pixels").arg(size.width()).arg(size.height()));
}

QString FilterGraph::GetRefusal() const {
    const std::scoped_lock lock(refusalMutex_);
    return refusal_;
}

FilterGraph::FilterGraph(GraphSettings settings, Listener listener)
    : settings_(std::move(settings)),
      listener_(std::move(listener)),
      pipeline_(GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new(nullptr)))) {
    ListenToBus();
    settings_.DvdFolder.isEmpty() ? BuildCaptureGraph() : BuildDvdGraph();
    // This opens the devices, which can then be asked what they offer.
    if (gst_element_set_state(pipeline_.get(), GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) failed_ = true;
}

GstElement* FilterGraph::Add(const MediaFilter& filter) {
    GstElement* element = gst_element_factory_make(qUtf8Printable(filter.Element), nullptr);
    if (!element) return nullptr;
    for (const auto& [name, value] : filter.Properties) {
        gst_util_set_object_arg(G_OBJECT(element), qUtf8Printable(name), qUtf8Printable(value));
    }
    gst_bin_add(GST_BIN(pipeline_.get()), element);
    return element;
}

// The chain also takes on the pipeline's state, since it may join one that has begun to work.
bool FilterGraph::Link(GstElement* upstream, Chain chain) {
    for (GstElement* element : chain) {
        if (!upstream || !element || !gst_element_link(upstream, element)) {
            failed_ = true;
            return false;
        }
        gst_element_sync_state_with_parent(element);
        upstream = element;
    }
    return true;
}

void FilterGraph::BuildCaptureGraph() {
    AddRecorder();
    if (settings_.VideoCaptureFilter) videoCapture_ = Add(*settings_.VideoCaptureFilter);
    if (settings_.AudioCaptureFilter) audioCapture_ = Add(*settings_.AudioCaptureFilter);
    if (const auto pad = PadOf(videoCapture_, "src")) ConnectVideo(pad.get());
    if (const auto pad = PadOf(audioCapture_, "src")) ConnectAudio(pad.get(), true);
    if (!settings_.InputFileName.isEmpty()) AddFileSource();
}

void FilterGraph::BuildDvdGraph() {
    settings_.ShowVideo = true;
    settings_.PlayAudio = true;
    MediaFilter navigator{"rsndvdbin"};
    if (settings_.DvdFolder.toLower() != "default") navigator.Properties["device"] = settings_.DvdFolder;
    if (GstElement* source = Add(navigator)) FollowPadsOf(source);
}

void FilterGraph::AddRecorder() {
    const bool isAsf = HasExtension(settings_.OutputFileName, ".asf");
    if (!isAsf && !HasExtension(settings_.OutputFileName, ".avi")) return;
    // ASF holds no uncompressed streams.
    if (isAsf && !settings_.VideoCodecFilter) defaultVideoCodec_ = MediaFilter{"avenc_wmv2"};
    if (isAsf && !settings_.AudioCodecFilter) defaultAudioCodec_ = MediaFilter{"avenc_wmav2", {{"bitrate", "128000"}}};
    multiplexer_ = Add(isAsf ? "asfmux" : "avimux");
    Link(multiplexer_, {Add({"filesink", {{"location", settings_.OutputFileName}, {"async", "false"}}})});
}

bool FilterGraph::UsesFileAudio() const {
    return settings_.PlayAudio || settings_.AudioCodecFilter;
}

void FilterGraph::AddFileSource() {
    GstElement* decoder = Add("decodebin");
    if (!Link(Add({"filesrc", {{"location", settings_.InputFileName}}}), {decoder})) return;
    const auto decodeFurther = +[](GstElement*, GstPad* pad, GstCaps* caps, FilterGraph* graph) -> gboolean {
        return graph->ConsiderStream(pad, caps);
    };
    g_signal_connect(decoder, "autoplug-continue", G_CALLBACK(decodeFurther), this);
    g_signal_connect(decoder, "autoplug-sort", G_CALLBACK(ChooseJpegDecoder), nullptr);
    FollowPadsOf(decoder);
}

// Sees the file, and each stream in it at each stage of decoding. Answers whether to take it further: sound that
// nobody wants is not decoded, and a playlist is not followed to whatever it names.
bool FilterGraph::ConsiderStream(GstPad* pad, const GstCaps* caps) {
    if (HasMediaType(caps, "video/")) {
        if (!AllowsFrames(caps)) return false;
        // The size that the decoder takes memory for comes later, from what a parser finds in the stream, whatever
        // the container says.
        if (!HasMediaType(caps, "video/x-raw")) {
            if (const Ref<GstPad> stream{gst_ghost_pad_get_target(GST_GHOST_PAD(pad))}) {
                WatchFrameSize(stream.get());
                WatchPackets(stream.get());
            }
        }
    }
    if (Matches(caps, "video/x-msvideo")) isAvi_ = true;
    // A transport stream sent past its only key frame decodes nothing, and its decoder then fails every later seek.
    if (Matches(caps, "video/mpegts")) {
        isTransportStream_ = true;
        settlingTime_ = GST_SECOND;
    }
    if (Matches(caps, "video/x-ms-asf")) inventsFrameRate_ = true;
    // Only some frames carry a time there, and the others are counted on from the last of those.
    if (Matches(caps, "video/mpeg,systemstream=true")) {
        settlingTime_ = GST_SECOND;
        gate_.SetRepeatsFollow(true);
        isProgramStream_ = true;
    }
    if (Matches(caps, "video/mpeg,mpegversion=2,systemstream=false,parsed=true")) {
        if (const Ref<GstPad> stream{gst_ghost_pad_get_target(GST_GHOST_PAD(pad))}) {
            KeepExtendedFrameRate(stream.get(), mpeg2Times_);
        }
    }
    if (isAvi_ && Matches(caps, "video/mpeg,mpegversion=4; video/x-divx,divxversion=[4,5]")) {
        settlingTime_ = 200 * GST_MSECOND;
        // The pad that we are shown is only a stand-in, which no data will pass.
        if (const Ref<GstPad> stream{gst_ghost_pad_get_target(GST_GHOST_PAD(pad))}) KeepFrameOrder(stream.get(), gate_);
    }
    return HasMediaType(caps, "audio/") ? UsesFileAudio() : !Matches(caps, kPlaylists);
}

bool FilterGraph::AllowsFrames(const GstCaps* caps) {
    const auto size = FrameSizeOf(caps);
    if (!size) return true;
    try {
        RequireAllowedFrames(*size);
        return true;
    } catch (const EPictureTooLarge& refusal) {
        const std::scoped_lock lock(refusalMutex_);
        refusal_ = refusal.Message();
    }
    failed_ = true;
    listener_(VideoMessage::GraphEvent);
    return false;
}

// Neither the caps nor the data of frames that are too large reach the decoder.
void FilterGraph::WatchFrameSize(GstPad* stream) {
    const auto see = +[](GstPad*, GstPadProbeInfo* info, gpointer self) {
        auto& graph = *static_cast<FilterGraph*>(self);
        if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
            return graph.GetRefusal().isEmpty() ? GST_PAD_PROBE_OK : GST_PAD_PROBE_DROP;
        }
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) != GST_EVENT_CAPS) return GST_PAD_PROBE_OK;
        GstCaps* caps = nullptr;
        gst_event_parse_caps(event, &caps);
        return graph.AllowsFrames(caps) ? GST_PAD_PROBE_OK : GST_PAD_PROBE_DROP;
    };
    gst_pad_add_probe(stream, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM), see,
                      this, nullptr);
}

// Only a demultiplexer's packets tell the times of all frames without decoding them.
void FilterGraph::WatchPackets(GstPad* stream) {
    const Ref<GstElement> element(gst_pad_get_parent_element(stream));
    if (!IsDemultiplexer(element.get()) || watchesPackets_.exchange(true)) return;
    packets_.Watch(stream, true);
}

void FilterGraph::FollowPadsOf(GstElement* source) {
    const auto connect = +[](GstElement*, GstPad* pad, FilterGraph* graph) {
        const CapsRef caps(gst_pad_query_caps(pad, nullptr));
        if (HasMediaType(caps.get(), "video/x-raw") && !graph->videoEntry_) graph->ConnectVideo(pad);
        if (HasMediaType(caps.get(), "audio/x-raw") && graph->UsesFileAudio() && !graph->hasFileAudio_.exchange(true)) {
            graph->ConnectAudio(pad, graph->settings_.AudioCodecFilter.has_value());
        }
    };
    g_signal_connect(source, "pad-added", G_CALLBACK(connect), this);
}

void FilterGraph::ConnectVideo(GstPad* source) {
    GstElement* tee = Add("tee");
    if (!tee) return;
    if (multiplexer_ || settings_.VideoCodecFilter) {
        Encode(tee, "videoconvert", settings_.VideoCodecFilter ? settings_.VideoCodecFilter : defaultVideoCodec_);
    }
    if (settings_.ShowVideo || GrabsFrames()) {
        videoRenderer_ = Add("appsink");
        if (videoRenderer_) frames_.Serve(videoRenderer_, [this] { AnnounceFrame(); });
        // A file may ask for its frames to be shown turned or mirrored, as players do. That is done on the converted
        // frames, since not every layout of a decoder's can be turned.
        GstElement* turn = Add({"videoflip", {{"video-direction", "auto"}}});
        turn ? Link(tee, {Add("videoconvert"), turn, videoRenderer_})
             : Link(tee, {Add("videoconvert"), videoRenderer_});
    } else {
        // A recording that nobody watches is made as fast as its source delivers.
        videoRenderer_ = Add({"fakesink", {{"sync", multiplexer_ ? "false" : "true"}}});
        Link(tee, {videoRenderer_});
    }
    gate_.Watch(source);
    const auto entry = PadOf(tee, "sink");
    ShowRgbPlanesAsRgb(entry.get());
    gst_element_sync_state_with_parent(tee);
    gst_pad_link(source, entry.get());
    videoEntry_ = tee;
}

void FilterGraph::ConnectAudio(GstPad* source, bool record) {
    GstElement* tee = Add("tee");
    if (!tee) return;
    if (record)
        Encode(tee, "audioconvert", settings_.AudioCodecFilter ? settings_.AudioCodecFilter : defaultAudioCodec_);
    if (settings_.PlayAudio) {
        audioRenderer_ = Add("autoaudiosink");
        Link(tee, {Add("queue"), Add("audioconvert"), Add("audioresample"), audioRenderer_});
    }
    gst_element_sync_state_with_parent(tee);
    gst_pad_link(source, PadOf(tee, "sink").get());
}

void FilterGraph::Encode(GstElement* tee, const char* converter, const std::optional<MediaFilter>& codec) {
    GstElement* renderer = multiplexer_ ? multiplexer_ : Add({"fakesink", {{"async", "false"}}});
    Link(tee, {Add("queue"), Add(converter), codec ? Add(*codec) : Add("identity"), renderer});
}

void FilterGraph::AnnounceFrame() const {
    if (GrabsFrames()) listener_(VideoMessage::NewFrame);
    if (settings_.ShowVideo) listener_(VideoMessage::Repaint);
}

void FilterGraph::ListenToBus() {
    const auto handle = [](GstBus*, GstMessage* message, gpointer self) {
        auto& graph = *static_cast<FilterGraph*>(self);
        const GstMessageType type = GST_MESSAGE_TYPE(message);
        if (type == GST_MESSAGE_ERROR || type == GST_MESSAGE_EOS) {
            (type == GST_MESSAGE_ERROR ? graph.failed_ : graph.ended_) = true;
            graph.listener_(VideoMessage::GraphEvent);
        }
        gst_message_unref(message);
        return GST_BUS_DROP;
    };
    const Ref<GstBus> bus(gst_element_get_bus(pipeline_.get()));
    gst_bus_set_sync_handler(bus.get(), handle, this, nullptr);
}

// This waits until the graph is about to run, for only then does the audio renderer exist and have a clock.
void FilterGraph::SelectClock() {
    if (GstElement* renderer = audioRenderer_; renderer && settings_.ClockErrorTolerance >= 0) {
        SetDriftTolerance(renderer, std::chrono::milliseconds(settings_.ClockErrorTolerance));
    }
    const auto clockOf = [](GstElement* element) { return element ? gst_element_provide_clock(element) : nullptr; };
    Ref<GstClock> clock;
    switch (settings_.ClockSource) {
        case GraphClock::Own: return;
        case GraphClock::System: clock.reset(gst_system_clock_obtain()); break;
        case GraphClock::VideoCapture: clock.reset(clockOf(videoCapture_)); break;
        case GraphClock::VideoRenderer: clock.reset(clockOf(videoRenderer_)); break;
        case GraphClock::AudioCapture: clock.reset(clockOf(audioCapture_)); break;
        case GraphClock::AudioRenderer: clock.reset(clockOf(audioRenderer_)); break;
        default: break;
    }
    gst_pipeline_use_clock(GST_PIPELINE(pipeline_.get()), clock.get());
}

}  // namespace qm::video
