// Renders the program's SVG icon to PNG files for the icon theme, so that the
// repository holds only the SVG text.
//
//   render_icon <icon.svg> <output folder> <size>...
// writes <output folder>/<size>x<size>/apps/<icon name>.png for every size.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <filesystem>
#include <iostream>
#include <string>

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
  for (int i = 3; i < argc; ++i) {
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
  }
  return 0;
}
