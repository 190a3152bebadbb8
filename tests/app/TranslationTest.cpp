// The English translation against the code: every text the code marks has a finished English
// translation in translations/dazur_en.ts, and the German texts stay the source texts, shown as
// they are without a translator and replaced with the English one.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "app/FileAccess.h"
#include "app/Language.h"
#include "app/Tr.h"
#include "editor/FileDialogs.h"
#include "editor/WaveLists.h"
#include "library/LibraryItem.h"
#include "monitor/TfrmMonitor.h"
#include "settings/TfrmMidi.h"
#include "support/MainWindowFixture.h"
#include "widgets/FlatControls.h"

namespace dazur {
namespace {

struct Message {
  QString translation;
  QString type;  // "", "unfinished", "vanished", "obsolete"
};
using Key = std::pair<QString, QString>;  // context, source
using Messages = std::map<Key, Message>;

Messages ReadTs(const QString& fileName) {
  QFile file(fileName);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
  Messages messages;
  QXmlStreamReader xml(&file);
  QString context, source;
  Message message;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"name") {
      context = xml.readElementText();
    } else if (xml.name() == u"message") {
      source.clear();
      message = {};
    } else if (xml.name() == u"source") {
      source = xml.readElementText();
    } else if (xml.name() == u"translation") {
      message.type = xml.attributes().value("type").toString();
      message.translation = xml.readElementText();
      messages[{context, source}] = message;
    }
  }
  EXPECT_FALSE(xml.hasError()) << fileName.toStdString() << ": " << xml.errorString().toStdString();
  return messages;
}

// What the code marks today: lupdate over the sources as the update target runs it, into a file
// of its own; the committed translation is only read.
Messages SourcesOfTheCode() {
  QTemporaryDir dir;
  const QString ts = dir.filePath("fresh_en.ts");
  QProcess lupdate;
  lupdate.start(DAZUR_LUPDATE, {"-tr-function-alias", DAZUR_TR_ALIASES, "-extensions", "cpp,h", "-locations", "none",
                                "-source-language", "de", "-target-language", "en", DAZUR_SOURCE_DIR "/src",
                                "-ts", ts});
  EXPECT_TRUE(lupdate.waitForFinished(60000));
  EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
  return ReadTs(ts);
}

std::set<std::string> Placeholders(const QString& text) {
  std::set<std::string> found;
  QRegularExpressionMatchIterator it = QRegularExpression("%\\d").globalMatch(text);
  while (it.hasNext()) found.insert(it.next().captured().toStdString());
  return found;
}

std::string Describe(const Key& key) { return key.first.toStdString() + " / \"" + key.second.toStdString() + "\""; }

TEST(TranslationTest, EveryTextOfTheCodeHasAFinishedEnglishTranslation) {
  const Messages code = SourcesOfTheCode();
  const Messages committed = ReadTs(DAZUR_TS_FILE);
  ASSERT_GT(code.size(), 250u) << "lupdate found the texts of the whole program";
  for (const auto& [key, fresh] : code) {
    auto it = committed.find(key);
    if (it == committed.end()) {
      ADD_FAILURE() << Describe(key) << " has no translation: build dazur_update_translations";
      continue;
    }
    const Message& m = it->second;
    EXPECT_TRUE(m.type.isEmpty()) << Describe(key) << " is " << m.type.toStdString();
    EXPECT_FALSE(m.translation.isEmpty()) << Describe(key) << " is translated empty";
    // A lost %1 would drop the file name, number or device name the German text carries.
    EXPECT_EQ(Placeholders(m.translation), Placeholders(key.second)) << Describe(key);
  }
  // Nothing in use is left in the file after the code dropped it.
  for (const auto& [key, m] : committed) {
    if (m.type == "vanished" || m.type == "obsolete") continue;
    EXPECT_TRUE(code.count(key)) << Describe(key) << " is no longer in the code: build dazur_update_translations";
  }
}

// lupdate sees a text only where it stands in the call: a helper that takes the text as a
// variable hides every text handed to it, and they stay German in the English program.
TEST(TranslationTest, EveryTranslateCallNamesItsTextInPlace) {
  const QRegularExpression call(R"((?<![\w.>])(?:QCoreApplication::translate|TrQ)\(\s*[^,()]+,\s*+(?!")[^)]*\))");
  const QStringList allowed = {"app/QtText.h", "app/Tr.cpp"};  // the helpers themselves
  int files = 0;
  for (const char* folder : {DAZUR_SOURCE_DIR "/src", DAZUR_SOURCE_DIR "/tools"}) {
    QDirIterator it(folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (std::any_of(allowed.begin(), allowed.end(), [&](const QString& a) { return path.endsWith(a); })) continue;
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
      ++files;
      const QString text = QString::fromUtf8(file.readAll());
      for (auto m = call.globalMatch(text); m.hasNext();) {
        ADD_FAILURE() << path.toStdString() << ": " << m.next().captured().toStdString();
      }
    }
  }
  EXPECT_GT(files, 100) << "the sources were found";
}

// The core's texts with values: one pass, so a value is never read as a place for another.
TEST(TranslationTest, ArgFillsEveryPlaceOnceInTheOrderTheTextGives) {
  EXPECT_EQ(Arg("Datei %1 kann nicht geöffnet werden", {"WaveKick"}), "Datei WaveKick kann nicht geöffnet werden");
  EXPECT_EQ(Arg("Cannot load a %2 sound into %1!", {"Kick", "Snare"}), "Cannot load a Snare sound into Kick!");
  EXPECT_EQ(Arg("%1 nicht lesbar (%2)", {"50%2.ini", "/x/%1"}), "50%2.ini nicht lesbar (/x/%1)");
  EXPECT_EQ(Arg("%1 von %1", {"a"}), "a von a");
  EXPECT_EQ(Arg("%1 und %3, 100%", {"x"}), "x und %3, 100%") << "a place without a value and a bare % stay";
}

TEST(TranslationTest, FileDialogFiltersKeepTheirPatternsInEnglish) {
  const Messages committed = ReadTs(DAZUR_TS_FILE);
  for (const auto& [key, m] : committed) {
    if (!key.second.contains("|")) continue;
    // Description|pattern pairs: the translation may change a description, never a pattern.
    const QStringList source = key.second.split('|'), english = m.translation.split('|');
    ASSERT_EQ(english.size(), source.size()) << Describe(key);
    for (qsizetype i = 1; i < source.size(); i += 2) {
      EXPECT_EQ(english[i].toStdString(), source[i].toStdString()) << Describe(key);
    }
  }
}

// A sample of the specified German texts across the windows, where each is shown, and its
// English. A device term stays as it is in English ("GET TEMP").
struct Shown {
  std::optional<Window> window;  // nothing: the main window
  const char* object;
  const char* property;  // a Qt property, or "item4": the fifth entry of a list
  const char* german;
  const char* english;
};
const Shown kSample[] = {
    {std::nullopt, "btCompare", "text", "Vergleichen", "Compare"},
    {std::nullopt, "btGetSound", "text", "GET TEMP", "GET TEMP"},
    {std::nullopt, "btAllNotesOff", "text", "Alle Noten aus", "All Notes Off"},
    {std::nullopt, "btKick", "toolTip", "Kick editieren", "Edit Kick"},
    {std::nullopt, "btRnd", "accessibleName", "Zufalls Sound erzeugen", "Generate Random Sound"},
    {std::nullopt, "btFreePad", "accessibleName", "Controll Pad", "Free Pad"},
    {std::nullopt, "grbFiltertyp", "title", "F I L T E R - T Y P", "F I L T E R - T Y P E"},
    {std::nullopt, "lblVCF", "text", "Envelope-Modulation", "Envelope Modulation"},
    {std::nullopt, "slbVCF", "accessibleName", "Envelope-Modulation", "Envelope Modulation"},
    {std::nullopt, "btMin", "toolTip", "Minimieren", "Minimize"},
    {Window::System, "panWindow", "text", " Sytemparameter", " System Parameters"},
    {Window::System, "lblPrgChgIn", "text", "Programm Change In", "Program Change In"},
    {Window::System, "lblMetro", "text", "Metronom", "Metronome"},
    {Window::Effect, "panWindow", "text", " Effektparameter", " Effect Parameters"},
    {Window::Effect, "cmbFx2", "item4", "Feedb.Chrous", "Feedb. Chorus"},
    {Window::PercSet, "chbUebernehmen", "text", "Übernehmen", "Apply to Sound"},
    {Window::PercSet, "chbAutoGet", "toolTip", "Automatisch GET ausführen", "Run GET automatically"},
    {Window::RndSound, "panWindow", "text", " Zufalls Sound erzeugen", " Generate Random Sound"},
    {Window::Pad, "lblPositionY", "text", "Aktuelle Position Y", "Mouse Position Y"},
    {Window::Pad, "lblAktPositionY", "text", "Aktuelle Position Y", "Pressed Position Y"},
    {Window::Pad, "cmbControllX", "placeholderText", "Choose Controller", "Choose Controller"},
    {Window::Mixer, "grbKick", "title", "K I C K", "K I C K"},
    {Window::History, "lstHistory", "accessibleName", "Verlauf", "History"},
    {Window::Info, "lblKontakt", "text", "Sound-Editor für die Groovebox\nFragen und Fehlermeldungen an das dazur-Team",
     "Sound editor for the groovebox\nQuestions and bug reports to the dazur team"},
};

TEST(TranslationTest, TheSpecifiedGermanTextsAreStillTheSources) {
  std::set<QString> sources;
  for (const auto& [key, m] : SourcesOfTheCode()) sources.insert(key.second);
  for (const Shown& s : kSample) {
    // "Aktuelle Position Y" is built from "Aktuelle Position %1".
    const QString german = QString::fromUtf8(s.german).replace("Position Y", "Position %1");
    EXPECT_TRUE(sources.count(german)) << s.german;
  }
}

class ShownTexts : public test::MainWindowFixture {
 protected:
  void TearDown() override {
    RemoveTranslators();
    MainWindowFixture::TearDown();
  }
  QString Read(const Shown& s) {
    QWidget* window = s.window ? static_cast<QWidget*>(app->WindowOf(*s.window)) : static_cast<QWidget*>(this->window);
    auto* widget = window ? window->findChild<QWidget*>(s.object) : nullptr;
    if (!widget) return QStringLiteral("<no %1>").arg(s.object);
    if (QString(s.property) == "item4") return static_cast<QComboBox*>(widget)->itemText(4);
    return widget->property(s.property).toString();
  }
  // Texts of helpers without a window of their own: the save dialog's button and first filter,
  // and a backup refused for want of ports.
  QStringList HelperTexts() {
    QStringList texts;
    window->FileDialogs().RunDialog = [&](QFileDialog& dialog) {
      texts << dialog.labelText(QFileDialog::Accept) << dialog.nameFilters().value(0);
      return QString();
    };
    window->btSaveClick();
    errors.clear();
    RunGuarded([this] { app->Transfers().Backup(); });
    texts << errors.value(0);
    return texts;
  }
  // A list file that is not there: the error text comes from the core, not a window.
  static std::string MissingListText() {
    try {
      ReadTextList("NoSuchList");
    } catch (const std::exception& error) {
      return error.what();
    }
    return {};
  }
  // A file the library refuses on import: the reason comes from the core as well.
  static std::string RefusedFileText() {
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "broken.dzr";
    QFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly) || out.write("junk") != 4) return "(not written)";
    out.close();
    try {
      library::ReadItems(file);
    } catch (const FileError& error) {
      return error.Text();
    }
    return "(not refused)";
  }
};

TEST_F(ShownTexts, WithoutATranslatorTheWindowsShowTheGermanTexts) {
  Open(true);
  for (const Shown& s : kSample) EXPECT_EQ(Read(s).toStdString(), s.german) << s.object << "." << s.property;
  EXPECT_EQ(MissingListText(), "Datei NoSuchList kann nicht geöffnet werden");
  EXPECT_EQ(RefusedFileText(), "Ungültiges Dateiformat");
  EXPECT_EQ(HelperTexts().join(" | ").toStdString(),
            "Speichern | dazur Dateien *.dzr (*.dzr) | Keine MIDI-Ports gewählt.");
}

TEST_F(ShownTexts, GermanInstallsNoTranslationOfTheProgramsTexts) {
  ASSERT_TRUE(InstallTranslators(Language::German));
  Open(true);
  for (const Shown& s : kSample) EXPECT_EQ(Read(s).toStdString(), s.german) << s.object << "." << s.property;
}

TEST_F(ShownTexts, WithTheEnglishTranslatorEveryWindowIsBuiltInEnglish) {
  ASSERT_TRUE(InstallTranslators(Language::English)) << "the translation is carried in the program";
  Open(true);
  for (const Shown& s : kSample) EXPECT_EQ(Read(s).toStdString(), s.english) << s.object << "." << s.property;
  EXPECT_EQ(MissingListText(), "File NoSuchList cannot be opened");
  EXPECT_EQ(RefusedFileText(), "Invalid file format");
  EXPECT_EQ(HelperTexts().join(" | ").toStdString(), "Save | dazur files *.dzr (*.dzr) | No MIDI ports chosen.");
  RemoveTranslators();
  EXPECT_EQ(MissingListText(), "Datei NoSuchList kann nicht geöffnet werden") << "taken back";
}

// Every file dialog speaks the program's language, the library's folder dialog and the monitor's
// export among them: in English not a word of German, in German the program's own words.
TEST_F(ShownTexts, EveryFileDialogSpeaksTheProgramsLanguage) {
  const QStringList german = {"Suchen",   "Dateiname", "Dateityp",  "Abbrechen", "Öffnen",    "Speichern",
                              "Ordner",   "Auswählen", "Richtung",  "Dateien",   "Gesendete", "Empfangene"};
  for (const Language language : {Language::English, Language::German}) {
    ASSERT_TRUE(InstallTranslators(language));
    OpenConnected();
    // Something in the monitor to save.
    app->ShowWindow(Window::Monitor);
    auto& midiMonitor = *static_cast<monitor::TfrmMonitor*>(app->WindowOf(Window::Monitor));
    window->Edits().SetSoundParameter(kKick, 0x03, 4, 100);
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return midiMonitor.Model().rowCount() > 0; }));
    QList<QStringList> shown;
    auto look = [&](QFileDialog& dialog) {
      QStringList texts;
      for (auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType, QFileDialog::Accept,
                         QFileDialog::Reject}) {
        texts << dialog.labelText(label);
      }
      shown << (texts + dialog.nameFilters());
      return QString();
    };
    FileDialogs& dialogs = window->FileDialogs();
    dialogs.RunDialog = look;
    dialogs.AskOpen("", FileKind::DzrOrSyx);
    dialogs.AskSave("", FileKind::Syx);
    dialogs.AskOpenFiles("", FileKind::DzrOrSyx, FileFolder::Library);
    dialogs.AskFolder("", FileFolder::Library);
    midiMonitor.RunDialog = look;
    midiMonitor.btSaveClick();
    ASSERT_EQ(shown.size(), 5);
    for (const QStringList& texts : shown) {
      const std::string all = texts.join(" | ").toStdString();
      if (language == Language::English) {
        for (const QString& word : german) EXPECT_FALSE(texts.join(' ').contains(word)) << all;
      } else {
        EXPECT_EQ(texts.value(0), "Suchen in:") << all;
        EXPECT_EQ(texts.value(4), "Abbrechen") << all;
      }
    }
    RemoveTranslators();
  }
}

// In English each window is called what the button that opens it says, in its title bar and in
// the task bar alike.
TEST_F(ShownTexts, InEnglishEachWindowIsTitledAsTheButtonThatOpensIt) {
  ASSERT_TRUE(InstallTranslators(Language::English));
  WriteList("Controller", 2);
  TfrmMain& main = Open(true);
  TfrmMidi setup(main);
  const std::pair<const char*, widgets::TBorderlessWindow*> opens[] = {
      {"btSystem", app->WindowOf(Window::System)}, {"btEffekt", app->WindowOf(Window::Effect)},
      {"btMixer", app->WindowOf(Window::Mixer)},   {"btRnd", app->WindowOf(Window::RndSound)},
      {"btFreePad", app->WindowOf(Window::Pad)},   {"btMidi", &setup},
      {"btHistory", app->WindowOf(Window::History)}, {"btLibrary", app->WindowOf(Window::Library)},
      {"btMonitor", app->WindowOf(Window::Monitor)}, {"btGuide", app->WindowOf(Window::Help)},
      {"btHelp", app->WindowOf(Window::Info)}};
  for (const auto& [button, opened] : opens) {
    ASSERT_NE(opened, nullptr) << button;
    const QString name = main.findChild<QWidget*>(button)->accessibleName();
    EXPECT_EQ(opened->panWindow->text().toStdString(), (" " + name).toStdString()) << button;
    EXPECT_EQ(opened->windowTitle().toStdString(), name.toStdString()) << button;
  }
}

}  // namespace
}  // namespace dazur
