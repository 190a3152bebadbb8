<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>Application</name>
    <message>
        <source>Gerät gefunden: %1</source>
        <translation>Device found: %1</translation>
    </message>
    <message>
        <source>Die gefundenen Ports gelten nur bis zum Programmende</source>
        <translation>The ports found are used until the program ends</translation>
    </message>
    <message>
        <source>Wieder verbunden</source>
        <translation>Reconnected</translation>
    </message>
    <message>
        <source>Anderes Gerät: der Verlauf beginnt neu</source>
        <translation>Another device: the history starts anew</translation>
    </message>
    <message>
        <source>Das Gerät hat andere Werte als der Editor.</source>
        <translation>The device holds other values than the editor.</translation>
    </message>
    <message>
        <source>Editor-Stand senden</source>
        <translation>Send the editor&apos;s values</translation>
    </message>
    <message>
        <source>Gerätestand übernehmen</source>
        <translation>Take the device&apos;s values</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>%1 ist weder ein Sound noch ein Perc.Set; eine Sicherung stellt „Gerät wiederherstellen...“ wieder her</source>
        <translation>%1 is neither a sound nor a Perc.Set; a backup is restored by “Restore Device...”</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>aus der Bibliothek</source>
        <translation>from the library</translation>
    </message>
</context>
<context>
    <name>Library</name>
    <message>
        <source>Bibliothek %1: %2</source>
        <translation>Library %1: %2</translation>
    </message>
    <message>
        <source>%1 hinzugefügt, %2 schon vorhanden</source>
        <translation>%1 added, %2 already there</translation>
    </message>
    <message>
        <source> (%1 neue Namen als Tag)</source>
        <translation> (%1 new names as tags)</translation>
    </message>
    <message>
        <source>, %1 abgelehnt</source>
        <translation>, %1 refused</translation>
    </message>
    <message>
        <source>... und %1 weitere</source>
        <translation>... and %1 more</translation>
    </message>
    <message>
        <source>Perc.Set %1 ist unvollständig (%2 von 12 Noten)</source>
        <translation>Perc.Set %1 is incomplete (%2 of 12 notes)</translation>
    </message>
    <message>
        <source>Ohne Namen</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>%1 vom Gerät %2</source>
        <translation>%1 from the device %2</translation>
    </message>
    <message>
        <source>In Bibliothek: „%1“</source>
        <translation>In the library: “%1”</translation>
    </message>
    <message>
        <source>Schon in der Bibliothek als „%1“; der neue Name ist jetzt ein Tag</source>
        <translation>Already in the library as “%1”; the new name is now a tag</translation>
    </message>
    <message>
        <source>Schon in der Bibliothek als „%1“; neue Tags ergänzt</source>
        <translation>Already in the library as “%1”; new tags added</translation>
    </message>
    <message>
        <source>Schon in der Bibliothek als „%1“</source>
        <translation>Already in the library as “%1”</translation>
    </message>
    <message>
        <source>Der Eintrag ist nicht mehr in der Bibliothek</source>
        <translation>The entry is no longer in the library</translation>
    </message>
    <message>
        <source>Abgebrochen: </source>
        <translation>Cancelled: </translation>
    </message>
    <message>
        <source>Eine .syx-Datei fasst höchstens 20 Perc.Sets</source>
        <translation>A .syx file holds at most 20 perc sets</translation>
    </message>
    <message>
        <source>Die .syx-Datei würde größer als 1 MB</source>
        <translation>The .syx file would be larger than 1 MB</translation>
    </message>
    <message>
        <source>Der Eintrag der Bibliothek ist beschädigt</source>
        <translation>The library entry is damaged</translation>
    </message>
    <message>
        <source>Kick</source>
        <translation>Kick</translation>
    </message>
    <message>
        <source>Snare</source>
        <translation>Snare</translation>
    </message>
    <message>
        <source>Hihat</source>
        <translation>Hihat</translation>
    </message>
    <message>
        <source>Perc</source>
        <translation>Perc</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>Bass</translation>
    </message>
    <message>
        <source>Perc.Set</source>
        <translation>Perc.Set</translation>
    </message>
    <message>
        <source>Sicherung</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>Die Datei enthält nichts für das Gerät.</source>
        <translation>The file holds nothing for the device.</translation>
    </message>
    <message>
        <source>Keine .dzr- oder .syx-Datei</source>
        <translation>Not a .dzr or .syx file</translation>
    </message>
    <message>
        <source>Eine Sicherung gibt es nur als .syx-Datei</source>
        <translation>A backup can only be a .syx file</translation>
    </message>
    <message>
        <source>Zufall</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>Gerät</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Teil</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>Quelle</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Für die Bibliothek gibt es keinen Ordner der Benutzerdaten</source>
        <translation>There is no user data folder for the library</translation>
    </message>
    <message>
        <source>Der Ordner der Bibliothek %1 kann nicht angelegt werden: %2</source>
        <translation>The folder of the library %1 cannot be created: %2</translation>
    </message>
    <message>
        <source>%1 ist keine Bibliothek von dazur; sie bleibt, wie sie ist</source>
        <translation>%1 is not a dazur library; it is left as it is</translation>
    </message>
    <message>
        <source>Die Bibliothek %1 stammt von einer neueren Version von dazur (Schema %2); sie bleibt, wie sie ist</source>
        <translation>The library %1 comes from a newer version of dazur (schema %2); it is left as it is</translation>
    </message>
    <message>
        <source>Die Bibliothek %1 ist schreibgeschützt</source>
        <translation>The library %1 is read-only</translation>
    </message>
    <message>
        <source>Die Bibliothek %1 kann nicht geöffnet werden: %2</source>
        <translation>The library %1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>Die Bibliothek %1 ist schreibgeschützt: sie kann nur gelesen, nicht geändert werden</source>
        <translation>The library %1 is read-only: it can be read, not changed</translation>
    </message>
    <message>
        <source>Die Bibliothek %1 ist keine gewöhnliche Datei</source>
        <translation>The library %1 is not a regular file</translation>
    </message>
    <message>
        <source>Die Bibliothek %1 kann nicht angelegt werden: %2</source>
        <translation>The library %1 cannot be created: %2</translation>
    </message>
    <message>
        <source>Die Bibliothek %1 ist schreibgeschützt und kann nicht auf den Stand dieser Version gebracht werden</source>
        <translation>The library %1 is read-only and cannot be brought up to this version</translation>
    </message>
    <message>
        <source>Die Bibliothek %1 ist schreibgeschützt, und ihre letzten Änderungen (in der Datei -wal daneben) lassen sich so nicht lesen</source>
        <translation>The library %1 is read-only, and its last changes (in the -wal file beside it) cannot be read that way</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>Unvollständige Sicherung, es fehlt: %1</source>
        <translation>Incomplete backup, missing: %1</translation>
    </message>
</context>
<context>
    <name>MessageMeaning</name>
    <message>
        <source>Identitätsanfrage</source>
        <translation>Identity request</translation>
    </message>
    <message>
        <source>Identitätsantwort eines anderen Geräts</source>
        <translation>Identity reply of another device</translation>
    </message>
    <message>
        <source>Identitätsantwort, RomVers %1</source>
        <translation>Identity reply, RomVers %1</translation>
    </message>
    <message>
        <source>Anfrage System</source>
        <translation>Request System</translation>
    </message>
    <message>
        <source>Anfrage Effekte</source>
        <translation>Request Effects</translation>
    </message>
    <message>
        <source>Anfrage Sound %1</source>
        <translation>Request Sound %1</translation>
    </message>
    <message>
        <source>Anfrage Perc.Set %1</source>
        <translation>Request Perc.Set %1</translation>
    </message>
    <message>
        <source>Anfrage Abschnitt %1, Teil %2</source>
        <translation>Request section %1, part %2</translation>
    </message>
    <message>
        <source>System %1 = %2</source>
        <translation>System %1 = %2</translation>
    </message>
    <message>
        <source>%1 = %2</source>
        <translation>%1 = %2</translation>
    </message>
    <message>
        <source>%1 %2 = %3</source>
        <translation>%1 %2 = %3</translation>
    </message>
    <message>
        <source>Perc.Set %1 Note %2 %3 = %4</source>
        <translation>Perc.Set %1 note %2 %3 = %4</translation>
    </message>
    <message>
        <source>System-Dump (%1 Bytes)</source>
        <translation>System dump (%1 bytes)</translation>
    </message>
    <message>
        <source>Effekt-Dump (%1 Bytes)</source>
        <translation>Effects dump (%1 bytes)</translation>
    </message>
    <message>
        <source>Sound-Dump %1 (%2 Bytes)</source>
        <translation>Sound dump %1 (%2 bytes)</translation>
    </message>
    <message>
        <source>Perc.Set-Dump %1 (%2 Bytes)</source>
        <translation>Perc.Set dump %1 (%2 bytes)</translation>
    </message>
    <message>
        <source>Sound %1, ganz (%2 Bytes)</source>
        <translation>Sound %1, whole (%2 bytes)</translation>
    </message>
    <message>
        <source>Perc.Set %1 Note %2, ganz (%3 Bytes)</source>
        <translation>Perc.Set %1 note %2, whole (%3 bytes)</translation>
    </message>
    <message>
        <source>Daten an Abschnitt %1, Teil %2, ab Parameter %3 (%4 Bytes)</source>
        <translation>Data to section %1, part %2, from parameter %3 (%4 bytes)</translation>
    </message>
    <message>
        <source>SysEx, unvollständig (%1 Bytes)</source>
        <translation>SysEx, incomplete (%1 bytes)</translation>
    </message>
    <message>
        <source>SysEx (%1 Bytes)</source>
        <translation>SysEx (%1 bytes)</translation>
    </message>
    <message>
        <source>Note aus, Kanal %1, Note %2</source>
        <translation>Note off, channel %1, note %2</translation>
    </message>
    <message>
        <source>Note an, Kanal %1, Note %2, Anschlag %3</source>
        <translation>Note on, channel %1, note %2, velocity %3</translation>
    </message>
    <message>
        <source>Alle Noten aus, Kanal %1</source>
        <translation>All notes off, channel %1</translation>
    </message>
    <message>
        <source>Controller %1 = %2, Kanal %3</source>
        <translation>Controller %1 = %2, channel %3</translation>
    </message>
    <message>
        <source>Programmwechsel %1, Kanal %2</source>
        <translation>Program change %1, channel %2</translation>
    </message>
    <message>
        <source>MIDI-Nachricht %1</source>
        <translation>MIDI message %1</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>empty</translation>
    </message>
</context>
<context>
    <name>ValueEntry</name>
    <message>
        <source>Doppelklick: Wert eingeben</source>
        <translation>Double-click: type a value</translation>
    </message>
</context>
<context>
    <name>dazur</name>
    <message>
        <source> (und %1 weitere Fehler)</source>
        <translation> (and %1 more errors)</translation>
    </message>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Ordner %1 nicht gefunden</source>
        <translation>Folder %1 not found</translation>
    </message>
    <message>
        <source>Datei nicht gefunden</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>Ungültiger Dateiname</source>
        <translation>Invalid file name</translation>
    </message>
    <message>
        <source>Zu viele geöffnete Dateien</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Dateizugriff verweigert</source>
        <translation>File access denied</translation>
    </message>
    <message>
        <source>Zu wenig Speicherplatz</source>
        <translation>Not enough disk space</translation>
    </message>
    <message>
        <source>E/A-Fehler %1</source>
        <translation>I/O error %1</translation>
    </message>
    <message>
        <source>Keine gewöhnliche Datei</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <source> getrennt</source>
        <translation> disconnected</translation>
    </message>
    <message>
        <source>keine Antwort</source>
        <translation>no reply</translation>
    </message>
    <message>
        <source>Keine MIDI-Ports gewählt</source>
        <translation>No MIDI ports chosen</translation>
    </message>
    <message>
        <source>%1 nicht lesbar (%2)</source>
        <translation>%1 not readable (%2)</translation>
    </message>
    <message>
        <source>Datei %1 kann nicht gelesen werden</source>
        <translation>File %1 cannot be read</translation>
    </message>
    <message>
        <source>Der Portname für %1 ist länger als %2 Zeichen</source>
        <translation>The port name for %1 is longer than %2 characters</translation>
    </message>
    <message>
        <source>Der Portname für %1 enthält Steuerzeichen</source>
        <translation>The port name for %1 contains control characters</translation>
    </message>
    <message>
        <source>%1 und wird nicht gespeichert</source>
        <translation>%1 and is not saved</translation>
    </message>
    <message>
        <source>%1, die Einstellungen werden nicht gespeichert</source>
        <translation>%1; the settings are not saved</translation>
    </message>
    <message>
        <source>Datei %1 kann nicht geschrieben werden: %2</source>
        <translation>File %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>Das Programm kann nur einmalgestartet werden!</source>
        <translation>The program can only be started once!</translation>
    </message>
    <message>
        <source>SysEx-Nachricht zu lang</source>
        <translation>SysEx message too long</translation>
    </message>
    <message>
        <source>Kein MIDI-Ausgang gewählt</source>
        <translation>No MIDI output chosen</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Effekte</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>die Nachricht endet zu früh (F7 nach %1 Bytes)</source>
        <translation>the message ends too early (F7 after %1 bytes)</translation>
    </message>
    <message>
        <source>%1 statt %2: keine Datennachricht des Geräts</source>
        <translation>%1 instead of %2: not a data message of the device</translation>
    </message>
    <message>
        <source>Adresse 00 %1 gibt es nicht</source>
        <translation>address 00 %1 does not exist</translation>
    </message>
    <message>
        <source>Part %1 gibt es nicht</source>
        <translation>part %1 does not exist</translation>
    </message>
    <message>
        <source>Note %1 gibt es nicht</source>
        <translation>note %1 does not exist</translation>
    </message>
    <message>
        <source>Bereich %1 gibt es nicht</source>
        <translation>section %1 does not exist</translation>
    </message>
    <message>
        <source>die Nachricht endet zu früh (F7 nach %1 statt %2 Bytes)</source>
        <translation>the message ends too early (F7 after %1 instead of %2 bytes)</translation>
    </message>
    <message>
        <source>%1 statt F7: die Nachricht ist zu lang</source>
        <translation>%1 instead of F7: the message is too long</translation>
    </message>
    <message>
        <source>Systemparameter %1 gehört nicht in die Datei</source>
        <translation>system parameter %1 does not belong in the file</translation>
    </message>
    <message>
        <source>Effektparameter %1 gehört nicht in die Datei</source>
        <translation>effect parameter %1 does not belong in the file</translation>
    </message>
    <message>
        <source>ein Sound beginnt bei Parameter 00, nicht %1</source>
        <translation>a sound starts at parameter 00, not %1</translation>
    </message>
    <message>
        <source>ein Eintrag beginnt bei Parameter 00, nicht %1</source>
        <translation>an entry starts at parameter 00, not %1</translation>
    </message>
    <message>
        <source>%1 ist kein Nibble</source>
        <translation>%1 is not a nibble</translation>
    </message>
    <message>
        <source>die Datei ist größer als 1 MB</source>
        <translation>the file is larger than 1 MB</translation>
    </message>
    <message>
        <source>%1 statt F0 am Anfang einer Nachricht</source>
        <translation>%1 instead of F0 at the start of a message</translation>
    </message>
    <message>
        <source>%1 ist kein Datenbyte</source>
        <translation>%1 is not a data byte</translation>
    </message>
    <message>
        <source>die Datei endet in der Nachricht ab Byte %1 (F7 fehlt)</source>
        <translation>the file ends inside the message that starts at byte %1 (F7 missing)</translation>
    </message>
    <message>
        <source>Die Datei enthält keinen Sound</source>
        <translation>The file holds no sound</translation>
    </message>
    <message>
        <source>Die Datei enthält kein vollständiges PercSet %1</source>
        <translation>The file holds no complete PercSet %1</translation>
    </message>
    <message>
        <source>Die Datei enthält kein vollständiges PercSet</source>
        <translation>The file holds no complete PercSet</translation>
    </message>
    <message>
        <source>Ungültige SysEx-Datei</source>
        <translation>Invalid SysEx file</translation>
    </message>
    <message>
        <source>Wave</source>
        <translation>Wave</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Tune</source>
        <translation>Tune</translation>
    </message>
    <message>
        <source>Glide Time</source>
        <translation>Glide Time</translation>
    </message>
    <message>
        <source>Accent</source>
        <translation>Accent</translation>
    </message>
    <message>
        <source>Envelope</source>
        <translation>Envelope</translation>
    </message>
    <message>
        <source>Dynamic</source>
        <translation>Dynamic</translation>
    </message>
    <message>
        <source>Attack</source>
        <translation>Attack</translation>
    </message>
    <message>
        <source>Decay</source>
        <translation>Decay</translation>
    </message>
    <message>
        <source>Sustain</source>
        <translation>Sustain</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Release</translation>
    </message>
    <message>
        <source>FX1 Send</source>
        <translation>FX1 Send</translation>
    </message>
    <message>
        <source>FX2 Send</source>
        <translation>FX2 Send</translation>
    </message>
    <message>
        <source>Panning</source>
        <translation>Panning</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>LFO -&gt; VCO</source>
        <translation>LFO -&gt; VCO</translation>
    </message>
    <message>
        <source>LFO -&gt; VCF</source>
        <translation>LFO -&gt; VCF</translation>
    </message>
    <message>
        <source>LFO -&gt; VCA</source>
        <translation>LFO -&gt; VCA</translation>
    </message>
    <message>
        <source>Filter Drive</source>
        <translation>Filter Drive</translation>
    </message>
    <message>
        <source>Cutoff</source>
        <translation>Cutoff</translation>
    </message>
    <message>
        <source>Resonance</source>
        <translation>Resonance</translation>
    </message>
    <message>
        <source>VCA Gate</source>
        <translation>VCA Gate</translation>
    </message>
    <message>
        <source>Kann keinen %1 nach %2 laden !!!</source>
        <translation>Cannot load a %1 sound into %2!</translation>
    </message>
    <message>
        <source>Versuch hinter dem Dateiende zu lesen</source>
        <translation>Attempt to read past the end of the file</translation>
    </message>
    <message>
        <source>Ungültiges Dateiformat</source>
        <translation>Invalid file format</translation>
    </message>
    <message>
        <source>FX1</source>
        <translation>FX1</translation>
    </message>
    <message>
        <source>FX2</source>
        <translation>FX2</translation>
    </message>
    <message>
        <source>LEV</source>
        <translation>LEV</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>D</source>
        <translation>D</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>Envelope-Modulation</source>
        <translation>Envelope Modulation</translation>
    </message>
    <message>
        <source>Dynamic-Modulation</source>
        <translation>Dynamic Modulation</translation>
    </message>
    <message>
        <source>LP24</source>
        <translation>LP24</translation>
    </message>
    <message>
        <source>LP12</source>
        <translation>LP12</translation>
    </message>
    <message>
        <source>HP12</source>
        <translation>HP12</translation>
    </message>
    <message>
        <source>VCA Gate Off</source>
        <translation>VCA Gate Off</translation>
    </message>
    <message>
        <source>VCA Gate On</source>
        <translation>VCA Gate On</translation>
    </message>
    <message>
        <source>Datei %1 ist keine gewöhnliche Datei</source>
        <translation>File %1 is not a regular file</translation>
    </message>
    <message>
        <source>Datei %1 kann nicht geöffnet werden</source>
        <translation>File %1 cannot be opened</translation>
    </message>
    <message>
        <source>Datei %1 ist größer als 1 MB</source>
        <translation>File %1 is larger than 1 MB</translation>
    </message>
    <message>
        <source>Perc.Set %1</source>
        <translation>Perc.Set %1</translation>
    </message>
    <message>
        <source>Mix Level</source>
        <translation>Mix Level</translation>
    </message>
    <message>
        <source>Filtertyp</source>
        <translation>Filter Type</translation>
    </message>
    <message>
        <source>LFO Wave</source>
        <translation>LFO Wave</translation>
    </message>
    <message>
        <source>Parameter %1</source>
        <translation>Parameter %1</translation>
    </message>
    <message>
        <source>FX1 Typ</source>
        <translation>FX1 Type</translation>
    </message>
    <message>
        <source>FX2 Typ</source>
        <translation>FX2 Type</translation>
    </message>
    <message>
        <source>Effekt %1</source>
        <translation>Effect %1</translation>
    </message>
    <message>
        <source>System %1</source>
        <translation>System %1</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>Datei geladen</source>
        <translation>File loaded</translation>
    </message>
    <message>
        <source>Zufalls Sound</source>
        <translation>Random sound</translation>
    </message>
    <message>
        <source>vom Gerät geholt</source>
        <translation>fetched from the device</translation>
    </message>
    <message>
        <source>geändert</source>
        <translation>changed</translation>
    </message>
    <message>
        <source>Gerät wiederhergestellt</source>
        <translation>Device restored</translation>
    </message>
    <message>
        <source>Unbekannter MIDI-Fehler.</source>
        <translation>Unknown MIDI error.</translation>
    </message>
    <message>
        <source>Das MIDI-Gerät ist nicht vorhanden.</source>
        <translation>The MIDI device does not exist.</translation>
    </message>
    <message>
        <source>Der MIDI-Treiber ließ sich nicht aktivieren.</source>
        <translation>The MIDI driver could not be enabled.</translation>
    </message>
    <message>
        <source>Das MIDI-Gerät wird schon verwendet.</source>
        <translation>The MIDI device is already in use.</translation>
    </message>
    <message>
        <source>Der MIDI-Port ist nicht geöffnet.</source>
        <translation>The MIDI port is not open.</translation>
    </message>
    <message>
        <source>Kein MIDI-System erreichbar.</source>
        <translation>No MIDI system available.</translation>
    </message>
    <message>
        <source>Zu wenig Speicher für diese Aufgabe.</source>
        <translation>Not enough memory for this task.</translation>
    </message>
    <message>
        <source>Ungültiger Parameter für das MIDI-System.</source>
        <translation>Invalid parameter for the MIDI system.</translation>
    </message>
    <message>
        <source>Der MIDI-Puffer ist nicht vorbereitet.</source>
        <translation>The MIDI buffer is not prepared.</translation>
    </message>
    <message>
        <source>Der MIDI-Port sendet noch und kann nicht geschlossen werden.</source>
        <translation>The MIDI port is still sending and cannot be closed.</translation>
    </message>
    <message>
        <source>Das MIDI-Gerät ist beschäftigt.</source>
        <translation>The MIDI device is busy.</translation>
    </message>
    <message>
        <source>Das MIDI-Gerät ist nicht mehr verbunden.</source>
        <translation>The MIDI device is no longer connected.</translation>
    </message>
    <message>
        <source>Das Wecksignal für den MIDI-Eingang lässt sich nicht anlegen</source>
        <translation>The wake-up signal for the MIDI input cannot be created</translation>
    </message>
    <message>
        <source>EQ1</source>
        <translation>EQ1</translation>
    </message>
    <message>
        <source>EQ2</source>
        <translation>EQ2</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Time / Delay</source>
        <translation>Time / Delay</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Freq</source>
        <translation>Freq</translation>
    </message>
    <message>
        <source>Room 1</source>
        <translation>Room 1</translation>
    </message>
    <message>
        <source>Room 2</source>
        <translation>Room 2</translation>
    </message>
    <message>
        <source>Room 3</source>
        <translation>Room 3</translation>
    </message>
    <message>
        <source>Hall 1</source>
        <translation>Hall 1</translation>
    </message>
    <message>
        <source>Hall 2</source>
        <translation>Hall 2</translation>
    </message>
    <message>
        <source>Plate</source>
        <translation>Plate</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Pan-Delay</source>
        <translation>Pan-Delay</translation>
    </message>
    <message>
        <source>Chorus 1</source>
        <translation>Chorus 1</translation>
    </message>
    <message>
        <source>Chorus 2</source>
        <translation>Chorus 2</translation>
    </message>
    <message>
        <source>Chorus 3</source>
        <translation>Chorus 3</translation>
    </message>
    <message>
        <source>Chorus 4</source>
        <translation>Chorus 4</translation>
    </message>
    <message>
        <source>Feedb.Chrous</source>
        <translation>Feedb. Chorus</translation>
    </message>
    <message>
        <source>Flanger</source>
        <translation>Flanger</translation>
    </message>
    <message>
        <source>Short Delay</source>
        <translation>Short Delay</translation>
    </message>
    <message>
        <source>Feddb. Delay</source>
        <translation>Feedb. Delay</translation>
    </message>
    <message>
        <source>VOL</source>
        <translation>VOL</translation>
    </message>
    <message>
        <source>K I C K</source>
        <translation>K I C K</translation>
    </message>
    <message>
        <source>Kick</source>
        <translation>Kick</translation>
    </message>
    <message>
        <source>S N A R E</source>
        <translation>S N A R E</translation>
    </message>
    <message>
        <source>Snare</source>
        <translation>Snare</translation>
    </message>
    <message>
        <source>H I H A T</source>
        <translation>H I H A T</translation>
    </message>
    <message>
        <source>Hihat</source>
        <translation>Hihat</translation>
    </message>
    <message>
        <source>P E R C</source>
        <translation>P E R C</translation>
    </message>
    <message>
        <source>Perc</source>
        <translation>Perc</translation>
    </message>
    <message>
        <source>B A S S</source>
        <translation>B A S S</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>Bass</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Local</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>MidiSync</source>
        <translation>MIDI Sync</translation>
    </message>
    <message>
        <source>EXT</source>
        <translation>EXT</translation>
    </message>
    <message>
        <source>INT</source>
        <translation>INT</translation>
    </message>
    <message>
        <source>Programm Change In</source>
        <translation>Program Change In</translation>
    </message>
    <message>
        <source>Parameter Control In</source>
        <translation>Parameter Control In</translation>
    </message>
    <message>
        <source>Programm Change Out</source>
        <translation>Program Change Out</translation>
    </message>
    <message>
        <source>Parameter Control Out</source>
        <translation>Parameter Control Out</translation>
    </message>
    <message>
        <source>Midi Clock Out</source>
        <translation>MIDI Clock Out</translation>
    </message>
    <message>
        <source>Metronom</source>
        <translation>Metronome</translation>
    </message>
    <message>
        <source>%1 ist kein Ordner</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message>
        <source>Im Ordner %1 können keine Dateien angelegt werden</source>
        <translation>No files can be created in the folder %1</translation>
    </message>
    <message>
        <source>Warte auf %1</source>
        <translation>Waiting for %1</translation>
    </message>
    <message>
        <source>Nicht rückgängig: der Wert davor kam nie vom Gerät (%1)</source>
        <translation>Cannot undo: the value before never came from the device (%1)</translation>
    </message>
    <message>
        <source>Gerätestand übernommen</source>
        <translation>Device&apos;s values taken</translation>
    </message>
    <message>
        <source>SendPause=%1 in dazur.ini gilt nicht: erwartet sind Millisekunden von 0 bis %2; es bleibt bei %3 ms</source>
        <translation>SendPause=%1 in dazur.ini is not valid: milliseconds from 0 to %2 are expected; %3 ms is used</translation>
    </message>
    <message>
        <source>AutoSync=%1 in dazur.ini gilt nicht: erwartet ist 0/1, false/true, off/on oder nein/ja; es bleibt bei 1</source>
        <translation>AutoSync=%1 in dazur.ini is not valid: 0/1, false/true, off/on or nein/ja is expected; it stays 1</translation>
    </message>
    <message>
        <source>%1: %2 liegt außerhalb von %3 bis %4</source>
        <translation>%1: %2 is outside %3 to %4</translation>
    </message>
    <message>
        <source>Systemparameter %1</source>
        <translation>system parameter %1</translation>
    </message>
    <message>
        <source>Effektparameter %1</source>
        <translation>effect parameter %1</translation>
    </message>
    <message>
        <source>Soundparameter %1</source>
        <translation>sound parameter %1</translation>
    </message>
    <message>
        <source>PercSet-Parameter %1</source>
        <translation>perc set parameter %1</translation>
    </message>
    <message>
        <source>Sinus</source>
        <translation>Sine</translation>
    </message>
    <message>
        <source>Sägezahn steigend</source>
        <translation>Sawtooth Up</translation>
    </message>
    <message>
        <source>Sägezahn fallend</source>
        <translation>Sawtooth Down</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>Zufall</source>
        <translation>Random</translation>
    </message>
</context>
<context>
    <name>dazur::FileDialogs</name>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Suchen in:</source>
        <translation>Look in:</translation>
    </message>
    <message>
        <source>Dateiname:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Dateityp:</source>
        <translation>Files of type:</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 ist bereits vorhanden.
Möchten Sie sie ersetzen?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>dazur Dateien *.dzr| *.dzr|Alle Dateien *.*|*.*</source>
        <translation>dazur files *.dzr| *.dzr|All files *.*|*.*</translation>
    </message>
    <message>
        <source>SysEx| *.syx</source>
        <translation>SysEx| *.syx</translation>
    </message>
    <message>
        <source>dazur und SysEx Dateien</source>
        <translation>dazur and SysEx files</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Ordner:</source>
        <translation>Folder:</translation>
    </message>
</context>
<context>
    <name>dazur::HistoryModel</name>
    <message>
        <source>Ausgangszustand</source>
        <translation>Initial state</translation>
    </message>
</context>
<context>
    <name>dazur::TfrmEffect</name>
    <message>
        <source>Effect</source>
        <translation>Effect Parameters</translation>
    </message>
    <message>
        <source> Effektparameter</source>
        <translation> Effect Parameters</translation>
    </message>
    <message>
        <source>GET</source>
        <translation>GET</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>dazur::TfrmHelp</name>
    <message>
        <source>user-guide.de.md</source>
        <translation>user-guide.md</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source> Hilfe</source>
        <translation> Help</translation>
    </message>
    <message>
        <source>Kurzanleitung</source>
        <translation>User guide</translation>
    </message>
    <message>
        <source>Über dazur</source>
        <translation>About dazur</translation>
    </message>
</context>
<context>
    <name>dazur::TfrmHistory</name>
    <message>
        <source>Verlauf</source>
        <translation>History</translation>
    </message>
    <message>
        <source> Verlauf</source>
        <translation> History</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>dazur::TfrmInfo</name>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source> Info</source>
        <translation> Info</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Sound-Editor für die Groovebox
Fragen und Fehlermeldungen an das dazur-Team</source>
        <translation>Sound editor for the groovebox
Questions and bug reports to the dazur team</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>dazur::TfrmLibrary</name>
    <message>
        <source>Bibliothek</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>Suche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Name oder Tag</source>
        <translation>Name or tag</translation>
    </message>
    <message>
        <source>Teil</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Kick</source>
        <translation>Kick</translation>
    </message>
    <message>
        <source>Snare</source>
        <translation>Snare</translation>
    </message>
    <message>
        <source>Hihat</source>
        <translation>Hihat</translation>
    </message>
    <message>
        <source>Perc</source>
        <translation>Perc</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>Bass</translation>
    </message>
    <message>
        <source>Perc.Sets</source>
        <translation>Perc.Sets</translation>
    </message>
    <message>
        <source>Sicherungen</source>
        <translation>Backups</translation>
    </message>
    <message>
        <source>Nur Favoriten</source>
        <translation>Favourites only</translation>
    </message>
    <message>
        <source>Anhören</source>
        <translation>Audition</translation>
    </message>
    <message>
        <source>Zum Gerät schicken (Enter, Doppelklick)</source>
        <translation>Send to the device (Enter, double click)</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Namen ändern (F2)</source>
        <translation>Change the name (F2)</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>Tags ändern, durch Kommas getrennt</source>
        <translation>Change the tags, separated by commas</translation>
    </message>
    <message>
        <source>Favorit</source>
        <translation>Favourite</translation>
    </message>
    <message>
        <source>Favorit ein oder aus</source>
        <translation>Favourite on or off</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Gewählte Einträge löschen (Entf)</source>
        <translation>Delete the chosen entries (Del)</translation>
    </message>
    <message>
        <source>Importieren...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>Dateien oder Ordner aufnehmen</source>
        <translation>Add files or folders</translation>
    </message>
    <message>
        <source>Dateien...</source>
        <translation>Files...</translation>
    </message>
    <message>
        <source>Ordner...</source>
        <translation>Folder...</translation>
    </message>
    <message>
        <source>Exportieren...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>Gewählte Einträge speichern</source>
        <translation>Save the chosen entries</translation>
    </message>
    <message>
        <source>Als .dzr-Dateien in einen Ordner...</source>
        <translation>As .dzr files into a folder...</translation>
    </message>
    <message>
        <source>Als eine .syx-Datei...</source>
        <translation>As one .syx file...</translation>
    </message>
    <message>
        <source>Bibliothek nicht verfügbar</source>
        <translation>Library not available</translation>
    </message>
    <message>
        <source>Einträge: %1</source>
        <translation>Entries: %1</translation>
    </message>
    <message>
        <source>Angehört: „%1“</source>
        <translation>Auditioned: “%1”</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>„%1“ aus der Bibliothek löschen?</source>
        <translation>Delete “%1” from the library?</translation>
    </message>
    <message>
        <source>%1 Einträge aus der Bibliothek löschen?</source>
        <translation>Delete %1 entries from the library?</translation>
    </message>
    <message>
        <source>Dateien in die Bibliothek aufnehmen</source>
        <translation>Add files to the library</translation>
    </message>
    <message>
        <source>Ordner in die Bibliothek aufnehmen</source>
        <translation>Add a folder to the library</translation>
    </message>
    <message>
        <source>Dateien werden gesucht...</source>
        <translation>Looking for files...</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Importieren</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Dateien werden gesucht: %1</source>
        <translation>Looking for files: %1</translation>
    </message>
    <message>
        <source>%1 von %2 Dateien</source>
        <translation>%1 of %2 files</translation>
    </message>
    <message>
        <source>Exportieren in den Ordner</source>
        <translation>Export into the folder</translation>
    </message>
    <message>
        <source>%1 Dateien geschrieben</source>
        <translation>%1 files written</translation>
    </message>
    <message>
        <source>Exportieren als .syx-Datei</source>
        <translation>Export as a .syx file</translation>
    </message>
    <message>
        <source>%1 Einträge in %2 geschrieben</source>
        <translation>%1 entries written to %2</translation>
    </message>
    <message>
        <source>Größe ändern</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>Einträge: %1 (schreibgeschützt: nur Anhören und Exportieren)</source>
        <translation>Entries: %1 (read-only: audition and export only)</translation>
    </message>
</context>
<context>
    <name>dazur::TfrmMain</name>
    <message>
        <source>KICK</source>
        <translation>KICK</translation>
    </message>
    <message>
        <source>Kick editieren</source>
        <translation>Edit Kick</translation>
    </message>
    <message>
        <source>SNARE</source>
        <translation>SNARE</translation>
    </message>
    <message>
        <source>Snare editieren</source>
        <translation>Edit Snare</translation>
    </message>
    <message>
        <source>HIHAT</source>
        <translation>HIHAT</translation>
    </message>
    <message>
        <source>Hihat editieren</source>
        <translation>Edit Hihat</translation>
    </message>
    <message>
        <source>PERC</source>
        <translation>PERC</translation>
    </message>
    <message>
        <source>Percussion editieren</source>
        <translation>Edit Percussion</translation>
    </message>
    <message>
        <source>BASS</source>
        <translation>BASS</translation>
    </message>
    <message>
        <source>Bass editieren</source>
        <translation>Edit Bass</translation>
    </message>
    <message>
        <source>Sound öffnen...</source>
        <translation>Open Sound...</translation>
    </message>
    <message>
        <source>Sound speichern...</source>
        <translation>Save Sound...</translation>
    </message>
    <message>
        <source>System Parameter</source>
        <translation>System Parameters</translation>
    </message>
    <message>
        <source>Effekt Parameter</source>
        <translation>Effect Parameters</translation>
    </message>
    <message>
        <source>Mix Parameter</source>
        <translation>Mixer Parameters</translation>
    </message>
    <message>
        <source>Zufalls Sound erzeugen</source>
        <translation>Generate Random Sound</translation>
    </message>
    <message>
        <source>Controll Pad</source>
        <translation>Free Pad</translation>
    </message>
    <message>
        <source>Midi Setup</source>
        <translation>MIDI Setup</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Wiederholen</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Verlauf</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Gerät sichern...</source>
        <translation>Back Up Device...</translation>
    </message>
    <message>
        <source>Gerät wiederherstellen...</source>
        <translation>Restore Device...</translation>
    </message>
    <message>
        <source>Help / Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>SET</source>
        <translation>SET</translation>
    </message>
    <message>
        <source>PercSet editieren</source>
        <translation>Edit PercSet</translation>
    </message>
    <message>
        <source>Vergleichen</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>GET TEMP</source>
        <translation>GET TEMP</translation>
    </message>
    <message>
        <source>Temporären Sound anfordern</source>
        <translation>Request Temporary Sound</translation>
    </message>
    <message>
        <source>A D S R</source>
        <translation>A D S R</translation>
    </message>
    <message>
        <source>L F O</source>
        <translation>L F O</translation>
    </message>
    <message>
        <source>M I X E R</source>
        <translation>M I X E R</translation>
    </message>
    <message>
        <source>F I L T E R</source>
        <translation>F I L T E R</translation>
    </message>
    <message>
        <source>F I L T E R - T Y P</source>
        <translation>F I L T E R - T Y P E</translation>
    </message>
    <message>
        <source>Wave</source>
        <translation>Wave</translation>
    </message>
    <message>
        <source>Play Note</source>
        <translation>Play Note</translation>
    </message>
    <message>
        <source>Note spielen</source>
        <translation>Play Note</translation>
    </message>
    <message>
        <source>Stop Note</source>
        <translation>Stop Note</translation>
    </message>
    <message>
        <source>Note stoppen</source>
        <translation>Stop Note</translation>
    </message>
    <message>
        <source>Alle Noten aus</source>
        <translation>All Notes Off</translation>
    </message>
    <message>
        <source>Alle Noten aus (Esc)</source>
        <translation>All Notes Off (Esc)</translation>
    </message>
    <message>
        <source>%1 Sound Speichern</source>
        <translation>Save %1 Sound</translation>
    </message>
    <message>
        <source>%1 Sound öffnen...</source>
        <translation>Open %1 Sound...</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>MIDI-Monitor</source>
        <translation>MIDI Monitor</translation>
    </message>
    <message>
        <source>Bibliothek</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>In Bibliothek</source>
        <translation>Keep in Library</translation>
    </message>
    <message>
        <source>Nr. %1</source>
        <translation>No. %1</translation>
    </message>
</context>
<context>
    <name>dazur::TfrmMidi</name>
    <message>
        <source>MidiSetup</source>
        <translation>MIDI Setup</translation>
    </message>
    <message>
        <source> Midi Setup</source>
        <translation> MIDI Setup</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Midi In</source>
        <translation>MIDI In</translation>
    </message>
    <message>
        <source>Midi Out</source>
        <translation>MIDI Out</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Die gewählten Ports gelten nur bis zum Programmende</source>
        <translation>The chosen ports are used only until the program ends</translation>
    </message>
    <message>
        <source>Gerät suchen</source>
        <translation>Find Device</translation>
    </message>
    <message>
        <source>Jedes MIDI-Gerät fragen, wer es ist</source>
        <translation>Ask every MIDI device who it is</translation>
    </message>
    <message>
        <source>Gefundene Geräte</source>
        <translation>Devices found</translation>
    </message>
    <message>
        <source>Suche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Suche läuft …</source>
        <translation>Searching …</translation>
    </message>
    <message>
        <source>Suche läuft … %1 von %2: %3</source>
        <translation>Searching … %1 of %2: %3</translation>
    </message>
    <message>
        <source>Kein Gerät gefunden.</source>
        <translation>No device found.</translation>
    </message>
    <message>
        <source>1 Gerät gefunden.</source>
        <translation>1 device found.</translation>
    </message>
    <message>
        <source>%1 Geräte gefunden.</source>
        <translation>%1 devices found.</translation>
    </message>
    <message>
        <source>In: %1 · Out: %2</source>
        <translation>In: %1 · Out: %2</translation>
    </message>
    <message>
        <source>Nicht geöffnet: %1 (%2)</source>
        <translation>Not opened: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>dazur::TfrmMixer</name>
    <message>
        <source>Mixer</source>
        <translation>Mixer Parameters</translation>
    </message>
    <message>
        <source> Mixer</source>
        <translation> Mixer Parameters</translation>
    </message>
</context>
<context>
    <name>dazur::TfrmPad</name>
    <message>
        <source>Free Pad</source>
        <translation>Free Pad</translation>
    </message>
    <message>
        <source> Free Pad</source>
        <translation> Free Pad</translation>
    </message>
    <message>
        <source>Controller %1</source>
        <translation>Controller %1</translation>
    </message>
    <message>
        <source>Choose Controller</source>
        <translation>Choose Controller</translation>
    </message>
    <message>
        <source>Aktuelle Position %1</source>
        <comment>where the mouse is</comment>
        <translation>Mouse Position %1</translation>
    </message>
    <message>
        <source>Aktuelle Position %1</source>
        <comment>the point last pressed or dragged</comment>
        <translation>Pressed Position %1</translation>
    </message>
    <message>
        <source>Aktuelle Position %1 gedrückt</source>
        <translation>Pressed Position %1</translation>
    </message>
</context>
<context>
    <name>dazur::TfrmPercSet</name>
    <message>
        <source>Perc Set</source>
        <translation>Percussion Set</translation>
    </message>
    <message>
        <source> Percussion Set</source>
        <translation> Percussion Set</translation>
    </message>
    <message>
        <source>Percussion Set</source>
        <translation>Percussion Set</translation>
    </message>
    <message>
        <source>PercSet öffnen...</source>
        <translation>Open PercSet...</translation>
    </message>
    <message>
        <source>PercSet speichern...</source>
        <translation>Save PercSet...</translation>
    </message>
    <message>
        <source>Auto GET</source>
        <translation>Auto GET</translation>
    </message>
    <message>
        <source>Automatisch GET ausführen</source>
        <translation>Run GET automatically</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply to Sound</translation>
    </message>
    <message>
        <source>Percussion Set zum Aktuellen Sound übernehmen</source>
        <translation>Use the percussion set for the current sound</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>Instrument Name</source>
        <translation>Instrument Name</translation>
    </message>
    <message>
        <source>GET</source>
        <translation>GET</translation>
    </message>
    <message>
        <source>Stop Note</source>
        <translation>Stop Note</translation>
    </message>
    <message>
        <source>Note stoppen</source>
        <translation>Stop Note</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Nr. %1</source>
        <translation>No. %1</translation>
    </message>
    <message>
        <source>PercSet %1 Laden</source>
        <translation>Load PercSet %1</translation>
    </message>
    <message>
        <source>PercSet %1 Speichern</source>
        <translation>Save PercSet %1</translation>
    </message>
    <message>
        <source>In Bibliothek</source>
        <translation>Keep in Library</translation>
    </message>
</context>
<context>
    <name>dazur::TfrmRndSound</name>
    <message>
        <source>M A I N</source>
        <translation>M A I N</translation>
    </message>
    <message>
        <source>M O D</source>
        <translation>M O D</translation>
    </message>
    <message>
        <source>A D S R </source>
        <translation>A D S R </translation>
    </message>
    <message>
        <source>M I X E R</source>
        <translation>M I X E R</translation>
    </message>
    <message>
        <source>F I L T E R</source>
        <translation>F I L T E R</translation>
    </message>
    <message>
        <source>L F O</source>
        <translation>L F O</translation>
    </message>
    <message>
        <source> Zufalls Sound erzeugen</source>
        <translation> Generate Random Sound</translation>
    </message>
    <message>
        <source>DO</source>
        <translation>DO</translation>
    </message>
    <message>
        <source>Zufalls Sound erzeugen</source>
        <translation>Generate Random Sound</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>CLOSE</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>Nochmal</source>
        <translation>Again</translation>
    </message>
    <message>
        <source>Den letzten Zufalls Sound zurücknehmen und neu erzeugen (Strg+R)</source>
        <translation>Take back the last random sound and make it anew (Ctrl+R)</translation>
    </message>
    <message>
        <source> Zufalls Sound erzeugen</source>
        <comment>window caption</comment>
        <translation>Generate Random Sound</translation>
    </message>
</context>
<context>
    <name>dazur::TfrmSystem</name>
    <message>
        <source>System Parameter</source>
        <translation>System Parameters</translation>
    </message>
    <message>
        <source> Sytemparameter</source>
        <translation> System Parameters</translation>
    </message>
    <message>
        <source>System Channel</source>
        <translation>System Channel</translation>
    </message>
    <message>
        <source>GET</source>
        <translation>GET</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>dazur::backup::DeviceTransfers</name>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Keine MIDI-Ports gewählt</source>
        <translation>No MIDI ports chosen</translation>
    </message>
    <message>
        <source>Gerät sichern</source>
        <translation>Back Up Device</translation>
    </message>
    <message>
        <source>Gerät wird gesichert...</source>
        <translation>Backing up the device...</translation>
    </message>
    <message>
        <source>%1 von %2: %3</source>
        <translation>%1 of %2: %3</translation>
    </message>
    <message>
        <source>Die Sicherung wurde abgebrochen.</source>
        <translation>The backup was cancelled.</translation>
    </message>
    <message>
        <source>Nicht alles kam vom Gerät.</source>
        <translation>Not everything came from the device.</translation>
    </message>
    <message>
        <source>Es fehlt:</source>
        <translation>Missing:</translation>
    </message>
    <message>
        <source>Das Übrige trotzdem speichern?</source>
        <translation>Save the rest anyway?</translation>
    </message>
    <message>
        <source>Gerät gesichert</source>
        <translation>Device backed up</translation>
    </message>
    <message>
        <source>Gerät wiederherstellen</source>
        <translation>Restore Device</translation>
    </message>
    <message>
        <source>Die Datei enthält nichts für das Gerät.</source>
        <translation>The file holds nothing for the device.</translation>
    </message>
    <message>
        <source>Alle Einstellungen des Geräts werden überschrieben. Fortfahren?</source>
        <translation>All of the device&apos;s settings will be overwritten. Continue?</translation>
    </message>
    <message>
        <source>Gerät wird wiederhergestellt...</source>
        <translation>Restoring the device...</translation>
    </message>
    <message>
        <source>%1 von %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Gerät wiederhergestellt</source>
        <translation>Device restored</translation>
    </message>
    <message>
        <source>Abbruch: %1 von %2</source>
        <translation>Cancelled: %1 of %2</translation>
    </message>
    <message>
        <source>Noch nicht vom Gerät: %1</source>
        <translation>Not yet read from the device: %1</translation>
    </message>
    <message>
        <source>Editor-Stand gesendet</source>
        <translation>Editor&apos;s values sent</translation>
    </message>
    <message>
        <source>Werte außerhalb ihres Bereichs</source>
        <translation>values outside their range</translation>
    </message>
    <message>
        <source>Der MIDI-Port meldet: %1</source>
        <translation>The MIDI port reports: %1</translation>
    </message>
    <message>
        <source>Teilweise gesichert: %1 von %2</source>
        <translation>Partly backed up: %1 of %2</translation>
    </message>
</context>
<context>
    <name>dazur::monitor::MonitorModel</name>
    <message>
        <source>%1 – nicht gesendet: %2</source>
        <translation>%1 – not sent: %2</translation>
    </message>
    <message>
        <source>%1 – unerwartet, verworfen</source>
        <translation>%1 – unexpected, dropped</translation>
    </message>
    <message>
        <source>gesendet</source>
        <translation>sent</translation>
    </message>
    <message>
        <source>empfangen</source>
        <translation>received</translation>
    </message>
    <message>
        <source>Zeit (ms)</source>
        <translation>Time (ms)</translation>
    </message>
    <message>
        <source>Richtung</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Länge</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Bedeutung</source>
        <translation>Meaning</translation>
    </message>
</context>
<context>
    <name>dazur::monitor::TfrmMonitor</name>
    <message>
        <source>MIDI-Monitor</source>
        <translation>MIDI Monitor</translation>
    </message>
    <message>
        <source>MIDI-Nachrichten</source>
        <translation>MIDI messages</translation>
    </message>
    <message>
        <source>Zähler</source>
        <translation>Counters</translation>
    </message>
    <message>
        <source>Anhalten</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Tabelle anhalten; gezählt wird weiter</source>
        <translation>Pause the table; counting goes on</translation>
    </message>
    <message>
        <source>Leeren</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Tabelle leeren</source>
        <translation>Clear the table</translation>
    </message>
    <message>
        <source>Als .syx speichern...</source>
        <translation>Save as .syx...</translation>
    </message>
    <message>
        <source>Die gezeigten SysEx-Nachrichten einer Richtung als .syx-Datei</source>
        <translation>The shown SysEx messages of one direction as a .syx file</translation>
    </message>
    <message>
        <source>%1 gesendet (%2 fehlgeschlagen), %3 empfangen (%4 unerwartet) · %5 gezeigt</source>
        <translation>%1 sent (%2 failed), %3 received (%4 unexpected) · %5 shown</translation>
    </message>
    <message>
        <source>%1 ältere entfallen</source>
        <translation>%1 older dropped</translation>
    </message>
    <message>
        <source>angehalten, %1 neue warten</source>
        <translation>paused, %1 new waiting</translation>
    </message>
    <message>
        <source>Als .syx speichern</source>
        <translation>Save as .syx</translation>
    </message>
    <message>
        <source>Gesendete Nachrichten (*.syx)</source>
        <translation>Sent messages (*.syx)</translation>
    </message>
    <message>
        <source>Empfangene Nachrichten (*.syx)</source>
        <translation>Received messages (*.syx)</translation>
    </message>
    <message>
        <source>Suchen in:</source>
        <translation>Look in:</translation>
    </message>
    <message>
        <source>Dateiname:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Richtung:</source>
        <translation>Direction:</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 ist bereits vorhanden.
Möchten Sie sie ersetzen?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Nichts zu speichern: die Tabelle zeigt keine SysEx-Nachrichten</source>
        <translation>Nothing to save: the table shows no SysEx messages</translation>
    </message>
    <message>
        <source>Nichts zu speichern: die Tabelle zeigt keine empfangenen SysEx-Nachrichten</source>
        <translation>Nothing to save: the table shows no received SysEx messages</translation>
    </message>
    <message>
        <source>Nichts zu speichern: die Tabelle zeigt keine gesendeten SysEx-Nachrichten</source>
        <translation>Nothing to save: the table shows no sent SysEx messages</translation>
    </message>
</context>
<context>
    <name>dazur::widgets::TBorderlessWindow</name>
    <message>
        <source>Minimieren</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Close</translation>
    </message>
</context>
</TS>
