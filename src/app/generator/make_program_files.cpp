// Writes the program folder's generated files: the sound cues (music\*.wav)
// and the ball pictures of the history grid (data\CPdata\ball*.jpg).
//
//   make_program_files <program folder>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "files/program_folder.h"

namespace {

// Sets both the number of samples per note and the rate in the WAV header, so pitch and length
// stay right if it changes.
constexpr int kSampleRate = 22050;

struct Note {
  double frequency;  // Hz; 0 is a rest
  double seconds;
};

// Lowest byte first: 22050 is 0x5622 and in 4 bytes gives 22 56 00 00. At most 4 bytes may be
// asked for, as a shift by 32 is undefined for this type.
void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A soft bell-like tone per note: a sine with a little of its octave, a quick
// attack and an exponential fade, so that cues are short and gentle.
std::vector<std::int16_t> synthesise(const std::vector<Note>& notes, double volume) {
  std::vector<std::int16_t> samples;
  for (const Note& note : notes) {
    // Cut down to whole samples: a rest of 0.03 s is 661.5 samples and yields 661.
    const int count = static_cast<int>(note.seconds * kSampleRate);
    for (int i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      double value = 0;
      // A rest still appends its samples, as zeros, so the notes after it keep their time.
      if (note.frequency > 0) {
        // Rising over 10 ms and falling over the last 20 ms makes each note start and end near
        // zero, which avoids clicks where notes meet. The exponential is scaled to the note's
        // length, so short and long notes fade to the same fraction, about 5%.
        const double attack = std::min(1.0, t / 0.01);
        const double release = std::min(1.0, (note.seconds - t) / 0.02);
        const double envelope = attack * release * std::exp(-3.0 * t / note.seconds);
        value = envelope * (0.8 * std::sin(2 * std::numbers::pi * note.frequency * t) +
                            0.2 * std::sin(4 * std::numbers::pi * note.frequency * t));
      }
      // The weights 0.8 and 0.2 add up to 1, so value stays within ±1. At volume 0.45 the peak is
      // below 14746; a volume above 1 could leave the 16-bit range.
      samples.push_back(static_cast<std::int16_t>(std::lround(value * volume * 32767)));
    }
  }
  return samples;
}

bool writeWave(const std::filesystem::path& path, const std::vector<std::int16_t>& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36. For 100 samples
  // the data takes 200 bytes, this field holds 236 and the file is 244 bytes long.
  putLittleEndian(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  // Length of the format fields that follow, up to the bits per sample: 2 + 2 + 4 + 4 + 2 + 2.
  putLittleEndian(out, 16, 4);
  putLittleEndian(out, 1, 2);  // PCM
  putLittleEndian(out, 1, 2);  // mono
  putLittleEndian(out, kSampleRate, 4);
  // Bytes per second, then bytes per frame and bits per sample. All three follow from 16-bit mono
  // and must change together with it.
  putLittleEndian(out, kSampleRate * 2, 4);
  putLittleEndian(out, 2, 2);
  putLittleEndian(out, 16, 2);
  out += "data";
  putLittleEndian(out, dataBytes, 4);
  // The unsigned cast keeps the two's complement bits and stops sign extension: -2 becomes 0xFFFE,
  // written FE FF.
  for (std::int16_t sample : samples) putLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
  // Binary mode matters on Windows, where text mode would expand each 0x0A byte among the samples.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

bool writeBall(const std::filesystem::path& path, QColor colour) {
  constexpr int kSize = 64;
  QImage image(kSize, kSize, QImage::Format_RGB32);
  // JPEG has no transparency, so the corners around the ball need a background colour of their
  // own.
  image.fill(QColor(0xFF, 0xFF, 0xC0));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Centred above and to the left of the middle, so the light seems to fall from there.
  QRadialGradient shine(QPointF(kSize * 0.36, kSize * 0.32), kSize * 0.62);
  shine.setColorAt(0, colour.lighter(175));
  shine.setColorAt(0.55, colour);
  shine.setColorAt(1, colour.darker(170));
  painter.setPen(Qt::NoPen);
  painter.setBrush(shine);
  painter.drawEllipse(QRectF(2, 2, kSize - 4, kSize - 4));
  // Ends painting before the image is read for saving.
  painter.end();
  return image.save(QString::fromStdString(path.string()), "JPG", 92);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_program_files <program folder>\n";
    return 2;
  }
  QGuiApplication application(argc, argv);
  const tolvane::ProgramFolder folder(argv[1]);
  // Existing folders are accepted; a failure throws and so never reaches the ok flag.
  std::filesystem::create_directories(folder.musicFolder());
  std::filesystem::create_directories(folder.cpdataFolder());

  // Frequencies of a pentatonic scale around A4.
  constexpr double C5 = 523.25, E5 = 659.25, G5 = 783.99, A5 = 880.0, C6 = 1046.5;
  constexpr double G4 = 392.0, E4 = 329.63;
  const std::vector<std::pair<std::string, std::vector<Note>>> cues = {
      {"ok", {{G5, 0.09}, {C6, 0.16}}},
      {"1", {{E5, 0.12}}},
      {"2", {{C5, 0.09}, {G4, 0.14}}},
      {"3", {{A5, 0.07}}},
      {"start", {{C5, 0.09}, {E5, 0.09}, {G5, 0.14}}},
      {"success", {{C5, 0.08}, {E5, 0.08}, {G5, 0.08}, {C6, 0.22}}},
      {"haha", {{G5, 0.07}, {0, 0.03}, {A5, 0.07}, {0, 0.03}, {C6, 0.07}, {0, 0.03}, {C6, 0.18}}},
      {"error", {{E4, 0.12}, {0, 0.04}, {E4, 0.18}}},
  };
  bool ok = true;
  for (const auto& [name, notes] : cues) {
    // The call stands before && ok, so one failed file doesn't stop the others from being written.
    // The same holds for the pictures below.
    ok = writeWave(folder.soundFile(name), synthesise(notes, 0.45)) && ok;
  }
  ok = writeBall(folder.ballPicture("ball.jpg"), QColor(0xD8, 0x20, 0x20)) && ok;
  ok = writeBall(folder.ballPicture("ball1.jpg"), QColor(0x20, 0x60, 0xD0)) && ok;
  ok = writeBall(folder.ballPicture("ball2.jpg"), QColor(0xE0, 0x90, 0x10)) && ok;
  if (!ok) {
    std::cerr << "make_program_files: could not write every file below " << folder.root() << "\n";
    return 1;
  }
  return 0;
}
