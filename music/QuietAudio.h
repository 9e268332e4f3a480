#pragma once

// Silences the error printing of the sound libraries PortAudio probes (ALSA, JACK). On a
// machine without a sound card they would fill the console while nothing is wrong.
void QuietAudioBackends();
