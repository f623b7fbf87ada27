// GStreamer first: its headers use names that Qt defines as keywords
#include <gst/base/gstbasesink.h>
#include <gst/gst.h>

#include "JovMediaTagFilter.h"

#include <QAtomicInt>
#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcMediaTags, "vistrela.playback.tags")

namespace Pyra {

namespace {

QAtomicInt padCount;

// A tag event without an image orientation is dropped whole, one with it is swapped for an event
// carrying that tag alone, and other events pass untouched.
GstPadProbeReturn filterTags(GstPad *, GstPadProbeInfo *info, gpointer)
{
    GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
    if (!event || GST_EVENT_TYPE(event) != GST_EVENT_TAG)
        return GST_PAD_PROBE_OK;
    GstTagList *tags = nullptr;
    gst_event_parse_tag(event, &tags);
    gchar *orientation = nullptr;
    if (!tags || !gst_tag_list_get_string(tags, GST_TAG_IMAGE_ORIENTATION, &orientation))
        return GST_PAD_PROBE_DROP;
    GstTagList *kept = gst_tag_list_new(GST_TAG_IMAGE_ORIENTATION, orientation, nullptr);
    gst_tag_list_set_scope(kept, gst_tag_list_get_scope(tags));
    g_free(orientation);
    // The probe info owns its event: the old one is released before the new one takes its place.
    // gst_event_new_tag takes over the kept list, so that is not unreferenced here.
    gst_event_unref(event);
    GST_PAD_PROBE_INFO_DATA(info) = gst_event_new_tag(kept);
    return GST_PAD_PROBE_OK;
}

void filterPad(GstPad *pad)
{
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, filterTags, nullptr, nullptr);
    padCount.ref();
}

void onPadAdded(GstElement *, GstPad *pad, gpointer)
{
    // Only the selector's inputs count; its source pad is left alone.
    if (GST_PAD_IS_SINK(pad))
        filterPad(pad);
}

gboolean onElementAdded(GSignalInvocationHint *, guint count, const GValue *values, gpointer)
{
    if (count < 2)
        return TRUE;
    // values[0] is the bin that emitted the signal, values[1] the element put into it.
    auto *element = static_cast<GstElement *>(g_value_get_object(&values[1]));
    if (!element)
        return TRUE;
    if (GST_IS_BASE_SINK(element)) {
        if (GstPad *pad = gst_element_get_static_pad(element, "sink")) {
            filterPad(pad);
            // gst_element_get_static_pad returned a reference of its own; the probe stays with the
            // pad.
            gst_object_unref(pad);
        }
    } else if (g_strcmp0(G_OBJECT_TYPE_NAME(element), "GstInputSelector") == 0) {
        // a selector keeps the tags of its inputs for whoever asks
        g_signal_connect(element, "pad-added", G_CALLBACK(onPadAdded), nullptr);
    }
    return TRUE; // stays hooked
}

} // namespace

void JovMediaTagFilter::install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!gst_init_check(nullptr, nullptr, nullptr)) {
            qCWarning(lcMediaTags) << "GStreamer could not be initialised; stream tags are not filtered";
            return;
        }
        // the bin class must exist before its signal can be looked up
        g_type_class_unref(g_type_class_ref(GST_TYPE_BIN));
        const guint signal = g_signal_lookup("element-added", GST_TYPE_BIN);
        // An emission hook belongs to the signal and not to one bin, so bins made later are
        // covered without being known here. Detail 0 means no detail filter.
        g_signal_add_emission_hook(signal, 0, onElementAdded, nullptr, nullptr);
    });
}

int JovMediaTagFilter::filteredPads()
{
    return padCount.loadRelaxed();
}

} // namespace Pyra
