/*
 * Installs do-nothing error and info handlers in ALSA and JACK, whichever of the two the build
 * enables, once per process; later calls do nothing.
 */
#include "music/QuietAudio.h"

#include <mutex>

#ifdef VEXO_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif
#ifdef VEXO_HAVE_JACK
#include <jack/jack.h>
#endif

namespace {

#ifdef VEXO_HAVE_ALSA
void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif
#ifdef VEXO_HAVE_JACK
void IgnoreJack(const char*) {}
#endif

} // namespace

void QuietAudioBackends() {
    // call_once keeps two first calls at the same time from installing the handlers twice.
    static std::once_flag once;
    std::call_once(once, [] {
#ifdef VEXO_HAVE_ALSA
        snd_lib_error_set_handler(IgnoreAlsa);
#endif
#ifdef VEXO_HAVE_JACK
        jack_set_error_function(IgnoreJack);
        jack_set_info_function(IgnoreJack);
#endif
    });
}
