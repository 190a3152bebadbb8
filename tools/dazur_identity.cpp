// dazur-identity: lists the MIDI outputs, or sends the universal identity request to one of them.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QTimer>

#include "app/DeviceState.h"
#include "app/SysexProtocol.h"
#include "midi/RtMidiBackend.h"
#include "midi/TMidiOutput.h"

namespace {

void PrintUsage() {
  std::puts(
      "usage: dazur-identity [--list] [OUTPUT-NAME]\n"
      "\n"
      "Sends the universal identity request F0 7E 00 06 01 F7 to the MIDI output named\n"
      "OUTPUT-NAME, exactly as the device list shows it. --list prints the outputs.\n"
      "DAZUR_MIDI_API=alsa|jack chooses the MIDI system.");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Exactly one argument is required. Without one, or with several, the usage is printed with exit
  // status 2; --help and -h print it with status 0.
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    PrintUsage();
    return argc == 2 ? 0 : 2;
  }
  auto backend = std::make_shared<dazur::midi::RtMidiBackend>();
  dazur::midi::TMidiOutput output(backend);
  if (std::strcmp(argv[1], "--list") == 0) {
    std::printf("MIDI system: %s\n", dazur::midi::RtApiName(backend->Api()).c_str());
    // Each id in turn is set on the same output, and the name read back is printed. Nothing is
    // opened while listing.
    for (int id = 0; id < output.DeviceCount(); ++id) {
      output.SetDeviceID(id);
      std::printf("%s\n", output.ProductName().c_str());
    }
    if (output.DeviceCount() == 0) std::puts("(no MIDI outputs)");
    return 0;
  }
  try {
    // The name has to match an output exactly as --list prints it, or opening fails with exit
    // status 1.
    output.SetProductName(argv[1]);
    if (!output.OpenPort()) {
      std::fprintf(stderr, "cannot open %s\n", argv[1]);
      return 1;
    }
    dazur::TDeviceState state;
    // Both the input and output names in the state are set to the one given name.
    state.MidiInName = state.MidiOutName = argv[1];
    dazur::SysexProtocol protocol(state, output);
    protocol.RequestIdentity();
    std::printf("identity request sent to %s\n", output.ProductName().c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  // Let the completion come back and the port drain before closing.
  QTimer::singleShot(100, &app, &QCoreApplication::quit);
  // The event loop runs until the timer quits it 100 ms later. Its result, 0 after quit, becomes
  // the exit status.
  return app.exec();
}
