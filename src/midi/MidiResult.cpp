#include "midi/MidiResult.h"

namespace dazur::midi {

// The program's own texts for the codes, German like the rest of it. A port that was never
// opened is the one way any backend here answers InvalidHandle, so its text says just that.
std::string StandardResultText(MidiResult code) {
  switch (code) {
    case result::Error: return "Unbekannter MIDI-Fehler.";
    case result::BadDeviceId: return "Das MIDI-Gerät ist nicht vorhanden.";
    case result::NotEnabled: return "Der MIDI-Treiber ließ sich nicht aktivieren.";
    case result::Allocated: return "Das MIDI-Gerät wird schon verwendet.";
    case result::InvalidHandle: return "Der MIDI-Port ist nicht geöffnet.";
    case result::NoDriver: return "Kein MIDI-System erreichbar.";
    case result::NoMemory: return "Zu wenig Speicher für diese Aufgabe.";
    case result::InvalidParam: return "Ungültiger Parameter für das MIDI-System.";
    case result::Unprepared: return "Der MIDI-Puffer ist nicht vorbereitet.";
    case result::StillPlaying: return "Der MIDI-Port sendet noch und kann nicht geschlossen werden.";
    case result::NotReady: return "Das MIDI-Gerät ist beschäftigt.";
    case result::NoDevice: return "Das MIDI-Gerät ist nicht mehr verbunden.";
    default: return {};
  }
}

}  // namespace dazur::midi
