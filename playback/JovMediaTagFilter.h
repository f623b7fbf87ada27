#pragma once

namespace Pyra {

// Keeps the stream tags of media playback away from the sinks, where each tag event becomes a
// message on the pipeline's bus. The GStreamer back end of Qt Multimedia keeps a reference to the
// tag list of every tag message it handles, a few hundred bytes each and several per clip played.
// Tags that turn the picture (image-orientation) still pass, alone; the back end needs them.
class JovMediaTagFilter
{
public:
    // Filters every sink put into a GStreamer bin from now on; once per process, any thread.
    static void install();

    // Sink pads filtered so far (for tests).
    [[nodiscard]] static int filteredPads();
};

} // namespace Pyra
