#include "midi/MidiResult.h"

#include "app/Tr.h"

namespace dazur::midi {

// The program's own texts for the codes, in the user's language. A port that was never opened is
// the one way any backend here answers InvalidHandle, so its text says just that.
std::string StandardResultText(MidiResult code) {
  switch (code) {
    case result::Error: return Tr("dazur", "Unbekannter MIDI-Fehler.");
    case result::BadDeviceId: return Tr("dazur", "Das MIDI-Gerät ist nicht vorhanden.");
    case result::NotEnabled: return Tr("dazur", "Der MIDI-Treiber ließ sich nicht aktivieren.");
    case result::Allocated: return Tr("dazur", "Das MIDI-Gerät wird schon verwendet.");
    case result::InvalidHandle: return Tr("dazur", "Der MIDI-Port ist nicht geöffnet.");
    case result::NoDriver: return Tr("dazur", "Kein MIDI-System erreichbar.");
    case result::NoMemory: return Tr("dazur", "Zu wenig Speicher für diese Aufgabe.");
    case result::InvalidParam: return Tr("dazur", "Ungültiger Parameter für das MIDI-System.");
    case result::Unprepared: return Tr("dazur", "Der MIDI-Puffer ist nicht vorbereitet.");
    case result::StillPlaying: return Tr("dazur", "Der MIDI-Port sendet noch und kann nicht geschlossen werden.");
    case result::NotReady: return Tr("dazur", "Das MIDI-Gerät ist beschäftigt.");
    case result::NoDevice: return Tr("dazur", "Das MIDI-Gerät ist nicht mehr verbunden.");
    default: return {};
  }
}

}  // namespace dazur::midi
