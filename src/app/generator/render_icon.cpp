// Renders the program's SVG icon to PNG files for the icon theme, so that the
// repository holds only the SVG text.
//
//   render_icon <icon.svg> <output folder> <size>... [--ico <file.ico>]
// writes <output folder>/<size>x<size>/apps/<icon name>.png for every size,
// and with --ico also one Windows icon file holding every size.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

void putLittleEndian(std::string& out, unsigned value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// An .ico whose images are PNG data, as Windows has read since Vista: a
// directory of sizes followed by the PNG files themselves.
bool writeIco(const std::filesystem::path& file,
              const std::vector<std::pair<int, QByteArray>>& pngs) {
  std::string out;
  putLittleEndian(out, 0, 2);
  putLittleEndian(out, 1, 2);
  putLittleEndian(out, static_cast<unsigned>(pngs.size()), 2);
  unsigned offset = 6 + 16 * static_cast<unsigned>(pngs.size());
  for (const auto& [size, png] : pngs) {
    // A side of 256 is written as 0: the field is one byte.
    putLittleEndian(out, size >= 256 ? 0 : static_cast<unsigned>(size), 1);
    putLittleEndian(out, size >= 256 ? 0 : static_cast<unsigned>(size), 1);
    putLittleEndian(out, 0, 1);
    putLittleEndian(out, 0, 1);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, 32, 2);
    putLittleEndian(out, static_cast<unsigned>(png.size()), 4);
    putLittleEndian(out, offset, 4);
    offset += static_cast<unsigned>(png.size());
  }
  for (const auto& entry : pngs) out.append(entry.second.constData(), entry.second.size());
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(stream);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc < 4) {
    std::cerr << "usage: render_icon <icon.svg> <output folder> <size>...\n";
    return 2;
  }
  const std::filesystem::path svg = argv[1];
  QSvgRenderer renderer(QString::fromStdString(svg.string()));
  if (!renderer.isValid()) {
    std::cerr << "render_icon: cannot read " << svg << "\n";
    return 1;
  }
  std::filesystem::path ico;
  std::vector<std::pair<int, QByteArray>> pngs;
  for (int i = 3; i < argc; ++i) {
    if (std::string(argv[i]) == "--ico" && i + 1 < argc) {
      ico = argv[++i];
      continue;
    }
    const int size = std::stoi(argv[i]);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[2]) / name / "apps";
    std::filesystem::create_directories(folder);
    const std::filesystem::path png = folder / (svg.stem().string() + ".png");
    if (!image.save(QString::fromStdString(png.string()), "PNG")) {
      std::cerr << "render_icon: cannot write " << png << "\n";
      return 1;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    pngs.emplace_back(size, bytes);
  }
  if (!ico.empty() && !writeIco(ico, pngs)) {
    std::cerr << "render_icon: cannot write " << ico << "\n";
    return 1;
  }
  return 0;
}
