// Turns a screen shot of the headless program into a picture for the manual or
// an icon, following the "#>" lines of the script that made the shot, and
// compares two pictures pixel for pixel.
//
//   zolmer_picture make RECIPE SHOT.png OUT.png [SIZE]
//   zolmer_picture same A.png B.png
//   zolmer_picture report RECORDING OUT.png
//
// "report" replays the recording headless as zolmer --report does and draws
// the report's platform occupation chart from the same marks as its SVG, in
// the report's colours, with the 8 x 8 font.
//
// Recipe lines, applied in this order whatever their order in the file (the
// question first, under the marks):
//   #> box X Y W H      a frame around a part of the screen (screen pixels)
//   #> note X Y TEXT    a caption in the 8 x 8 font, its top left at X, Y
//   #> crop X Y W H     keep only this part of the screen
//   #> zoom N           enlarge N times, pixel for pixel
//   #> crop@SIZE X Y W H  the crop for an icon of SIZE pixels, where the small
//                       sizes need a closer view to stay legible
//   #> question N       the quit question over the shot, button N lit, as the
//                       window draws it (a headless run shows no boxes)
// With SIZE the cropped part (square) is scaled to SIZE x SIZE by averaging,
// for the icons.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "frame/dispatch.h"
#include "frontends/headless/report_run.h"
#include "frontends/shared/message_box.h"
#include "platform/font.h"
#include "report/occupation_chart.h"

namespace {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // 4 bytes a pixel

  std::size_t Offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
  std::uint8_t* At(int x, int y) { return &rgba[Offset(x, y)]; }
  const std::uint8_t* At(int x, int y) const { return &rgba[Offset(x, y)]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  void Set(int x, int y, const std::uint8_t (&colour)[3]) {
    if (!Inside(x, y)) return;
    std::uint8_t* p = At(x, y);
    std::copy(colour, colour + 3, p);
    p[3] = 255;
  }
};

// Colours no screen of the program uses, so an annotation never reads as part of it.
constexpr std::uint8_t kMark[3] = {255, 64, 255};
constexpr std::uint8_t kNoteBackground[3] = {48, 0, 64};

bool Read(const std::string& path, Image& image, std::string& err) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    err = path + ": " + png.message;
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.assign(PNG_IMAGE_SIZE(png), 0);
  if (png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) == 0) {
    err = path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

bool Write(const std::string& path, const Image& image, std::string& err) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr) == 0) {
    err = path + ": " + png.message;
    return false;
  }
  return true;
}

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Note {
  int x = 0, y = 0;
  std::string text;
};

struct Recipe {
  std::vector<Rect> boxes;
  std::vector<Note> notes;
  Rect crop{0, 0, 0, 0};
  std::vector<std::pair<int, Rect>> iconCrops;
  int zoom = 1;
  int questionButton = 0;  // 0: no question drawn
};

bool ParseRecipe(const std::string& path, Recipe& recipe, std::string& err) {
  std::ifstream in(path);
  if (!in) {
    err = "cannot read " + path;
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.rfind("#>", 0) != 0) continue;
    std::istringstream words(line.substr(2));
    std::string what;
    words >> what;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    int iconSize = 0;
    if (what.rfind("crop@", 0) == 0) {
      try {
        iconSize = std::stoi(what.substr(5));
      } catch (const std::exception&) {
        iconSize = 0;
      }
      if (iconSize <= 0) {
        err = where + "crop@SIZE needs a size above 0";
        return false;
      }
      what = "crop";
    }
    if (what == "box" || what == "crop") {
      Rect r;
      if (!(words >> r.x >> r.y >> r.w >> r.h) || r.w <= 0 || r.h <= 0) {
        err = where + what + " needs X Y W H with W and H above 0";
        return false;
      }
      if (what == "box") {
        recipe.boxes.push_back(r);
      } else if (iconSize > 0) {
        recipe.iconCrops.emplace_back(iconSize, r);
      } else {
        recipe.crop = r;
      }
    } else if (what == "note") {
      Note n;
      if (!(words >> n.x >> n.y) || !std::getline(words >> std::ws, n.text) || n.text.empty()) {
        err = where + "note needs X Y TEXT";
        return false;
      }
      recipe.notes.push_back(n);
    } else if (what == "question") {
      if (!(words >> recipe.questionButton) || recipe.questionButton < 1 || recipe.questionButton > 2) {
        err = where + "question needs the lit button, 1 or 2";
        return false;
      }
    } else if (what == "zoom") {
      if (!(words >> recipe.zoom) || recipe.zoom < 1 || recipe.zoom > 8) {
        err = where + "zoom needs a whole number from 1 to 8";
        return false;
      }
    } else {
      err = where + "unknown recipe line '" + what + "'";
      return false;
    }
  }
  return true;
}

void DrawBox(Image& image, const Rect& r) {
  // Two pixels wide, just outside the part it marks, so that part stays visible.
  for (int d = 1; d <= 2; ++d) {
    for (int x = r.x - d; x < r.x + r.w + d; ++x) {
      image.Set(x, r.y - d, kMark);
      image.Set(x, r.y + r.h - 1 + d, kMark);
    }
    for (int y = r.y - d; y < r.y + r.h + d; ++y) {
      image.Set(r.x - d, y, kMark);
      image.Set(r.x + r.w - 1 + d, y, kMark);
    }
  }
}

void DrawNote(Image& image, const Note& note) {
  const int signs = zolmer::SignCount(note.text);
  for (int y = note.y - 2; y < note.y + 10; ++y) {
    for (int x = note.x - 2; x < note.x + signs * 8 + 2; ++x) image.Set(x, y, kNoteBackground);
  }
  int column = 0;
  for (std::size_t pos = 0; pos < note.text.size(); ++column) {
    const zolmer::FontGlyph& glyph = zolmer::GlyphOf(zolmer::NextCodepoint(note.text, pos));
    for (int row = 0; row < 8; ++row) {
      for (unsigned bit = 0; bit < 8; ++bit) {
        if ((glyph[static_cast<std::size_t>(row)] & (0x80U >> bit)) != 0) {
          image.Set(note.x + column * 8 + static_cast<int>(bit), note.y + row, kMark);
        }
      }
    }
  }
}

// The icon number the program asks its quit question with.
constexpr int kQuestionIcon = 3;

void DrawQuestion(Image& image, int button) {
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.At(x, y);
      frame[static_cast<std::size_t>(y * image.width + x)] =
          0xFF000000U | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | std::uint32_t{p[2]};
    }
  }
  zolmer::DrawMessageBox(frame, zolmer::LayOutMessageBox(kQuestionIcon, zolmer::kQuitQuestion, zolmer::kQuitButtons),
                         button, 0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t v = frame[static_cast<std::size_t>(y * image.width + x)];
      const std::uint8_t colour[3] = {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                                      static_cast<std::uint8_t>(v)};
      image.Set(x, y, colour);
    }
  }
}

bool Crop(const Image& in, const Rect& r, Image& out, std::string& err) {
  if (r.x < 0 || r.y < 0 || r.x + r.w > in.width || r.y + r.h > in.height) {
    err = "the crop lies outside the " + std::to_string(in.width) + " x " + std::to_string(in.height) + " shot";
    return false;
  }
  out.width = r.w;
  out.height = r.h;
  out.rgba.resize(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h) * 4);
  for (int y = 0; y < r.h; ++y) std::copy_n(in.At(r.x, r.y + y), r.w * 4, out.At(0, y));
  return true;
}

Image Zoom(const Image& in, int n) {
  Image out;
  out.width = in.width * n;
  out.height = in.height * n;
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) std::copy_n(in.At(x / n, y / n), 4, out.At(x, y));
  }
  return out;
}

// Each target pixel is the average of the source area it covers, weighted by
// how much of each source pixel falls in it, so thin tracks stay visible as
// fainter lines instead of vanishing as they would when sampling points.
Image Scale(const Image& in, int size) {
  Image out;
  out.width = out.height = size;
  out.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  const double fx = static_cast<double>(in.width) / size;
  const double fy = static_cast<double>(in.height) / size;
  for (int ty = 0; ty < size; ++ty) {
    for (int tx = 0; tx < size; ++tx) {
      double sum[4] = {0, 0, 0, 0};
      double total = 0;
      const double x0 = tx * fx, x1 = (tx + 1) * fx, y0 = ty * fy, y1 = (ty + 1) * fy;
      for (int sy = static_cast<int>(y0); sy < y1 && sy < in.height; ++sy) {
        const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
        for (int sx = static_cast<int>(x0); sx < x1 && sx < in.width; ++sx) {
          const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
          const std::uint8_t* p = in.At(sx, sy);
          for (int c = 0; c < 4; ++c) sum[c] += w * p[c];
          total += w;
        }
      }
      std::uint8_t* q = out.At(tx, ty);
      for (int c = 0; c < 4; ++c) q[c] = static_cast<std::uint8_t>(sum[c] / total + 0.5);
    }
  }
  return out;
}

int Make(const std::string& recipePath, const std::string& shotPath, const std::string& outPath, int size) {
  std::string err;
  Recipe recipe;
  Image shot;
  if (!ParseRecipe(recipePath, recipe, err) || !Read(shotPath, shot, err)) {
    std::cerr << "zolmer_picture: " << err << '\n';
    return 1;
  }
  if (recipe.questionButton > 0) {
    if (shot.width != 640 || shot.height != 480) {
      std::cerr << "zolmer_picture: " << recipePath << ": a question needs a whole 640 x 480 shot\n";
      return 1;
    }
    DrawQuestion(shot, recipe.questionButton);
  }
  for (const Rect& r : recipe.boxes) DrawBox(shot, r);
  for (const Note& n : recipe.notes) DrawNote(shot, n);
  Rect crop = recipe.crop;
  for (const auto& [iconSize, r] : recipe.iconCrops) {
    if (iconSize == size) crop = r;
  }
  if (crop.w == 0) crop = {0, 0, shot.width, shot.height};
  Image picture;
  if (!Crop(shot, crop, picture, err)) {
    std::cerr << "zolmer_picture: " << recipePath << ": " << err << '\n';
    return 1;
  }
  if (size > 0) {
    if (crop.w != crop.h) {
      std::cerr << "zolmer_picture: " << recipePath << ": an icon needs a square crop\n";
      return 1;
    }
    picture = Scale(picture, size);
  } else if (recipe.zoom > 1) {
    picture = Zoom(picture, recipe.zoom);
  }
  if (!Write(outPath, picture, err)) {
    std::cerr << "zolmer_picture: " << err << '\n';
    return 1;
  }
  return 0;
}

// The chart's units to pixels: 5 to 4, so that the 8 x 8 font fits its rows.
constexpr int kChartScaleNumerator = 5;
constexpr int kChartScaleDenominator = 4;

int ChartPixels(double units) {
  return static_cast<int>(units * kChartScaleNumerator / kChartScaleDenominator + 0.5);
}

void FillBox(Image& image, int x0, int y0, int x1, int y1, const std::uint8_t (&colour)[3]) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) image.Set(x, y, colour);
  }
}

// Text with its baseline at y; none at all when it is wider than maxWidth
// pixels, as a cut number would name another train.
void ChartText(Image& image, int x, int y, std::string_view text, const std::uint8_t (&colour)[3], int maxWidth) {
  if (zolmer::SignCount(text) * 8 > maxWidth) return;
  int column = 0;
  for (std::size_t pos = 0; pos < text.size(); ++column) {
    const zolmer::FontGlyph& glyph = zolmer::GlyphOf(zolmer::NextCodepoint(text, pos));
    for (int row = 0; row < 8; ++row) {
      for (unsigned bit = 0; bit < 8; ++bit) {
        if ((glyph[static_cast<std::size_t>(row)] & (0x80U >> bit)) != 0) {
          image.Set(x + column * 8 + static_cast<int>(bit), y - 7 + row, colour);
        }
      }
    }
  }
}

int Report(const std::string& recordingPath, const std::string& outPath) {
  std::string err;
  const std::optional<zolmer::Recording> rec = zolmer::ReadRecording(recordingPath, err);
  if (!rec) {
    std::cerr << err << '\n';
    return 1;
  }
  zolmer::ShiftRecord record;
  const std::string log = outPath + ".LOG";
  const int status = zolmer::ReplayObserved(rec->script, log, record);
  std::remove(log.c_str());
  if (status != 0) return 1;
  const zolmer::OccupationChart chart = zolmer::ChartOfShift(record);
  constexpr std::uint8_t kPaper[3] = {255, 255, 255};
  constexpr std::uint8_t kInk[3] = {0, 0, 0};
  constexpr std::uint8_t kGrid[3] = {221, 221, 221};
  constexpr std::uint8_t kRoute[3] = {207, 227, 255};
  constexpr std::uint8_t kBar[3] = {74, 138, 74};
  constexpr std::uint8_t kLate[3] = {217, 72, 15};
  constexpr std::uint8_t kLabel[3] = {255, 255, 255};
  Image image;
  image.width = ChartPixels(chart.width);
  image.height = ChartPixels(chart.height);
  image.rgba.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, 255);
  FillBox(image, 0, 0, image.width, image.height, kPaper);
  for (const zolmer::ChartMark& m : chart.marks) {
    const int x = ChartPixels(m.x);
    const int y = ChartPixels(m.y);
    // At least one pixel wide, so a short occupation still shows.
    const int x1 = std::max(x + 1, ChartPixels(m.x + m.w));
    const int y1 = std::max(y + 1, ChartPixels(m.y + m.h));
    switch (m.kind) {
      case zolmer::ChartMark::kGrid:
        FillBox(image, x, y, x1, y1, kGrid);
        break;
      case zolmer::ChartMark::kRoute:
        FillBox(image, x, y, x1, y1, kRoute);
        break;
      case zolmer::ChartMark::kBar:
      case zolmer::ChartMark::kLateBar:
        FillBox(image, x, y, x1, y1, m.kind == zolmer::ChartMark::kBar ? kBar : kLate);
        break;
      case zolmer::ChartMark::kPlanned:
        for (int row = 0; row < y1 - y; ++row) FillBox(image, x + row, y + row, x1 - row, y + row + 1, kInk);
        break;
      case zolmer::ChartMark::kTick:
        // Kept whole inside the picture: the last tick's time reaches past the chart's margin.
        ChartText(image, std::min(x - zolmer::SignCount(m.text) * 4, image.width - zolmer::SignCount(m.text) * 8), y,
                  m.text, kInk, image.width);
        break;
      case zolmer::ChartMark::kName:
        ChartText(image, x, y, m.text, kInk, image.width);
        break;
      case zolmer::ChartMark::kLabel:
        ChartText(image, x, y, m.text, kLabel, ChartPixels(m.w));
        break;
    }
  }
  if (!Write(outPath, image, err)) {
    std::cerr << "zolmer_picture: " << err << '\n';
    return 1;
  }
  return 0;
}

int Same(const std::string& a, const std::string& b) {
  std::string err;
  Image first, second;
  if (!Read(a, first, err) || !Read(b, second, err)) {
    std::cerr << "zolmer_picture: " << err << '\n';
    return 1;
  }
  if (first.width != second.width || first.height != second.height) {
    std::cerr << a << " is " << first.width << " x " << first.height << ", " << b << " is " << second.width << " x "
              << second.height << '\n';
    return 1;
  }
  for (int y = 0; y < first.height; ++y) {
    for (int x = 0; x < first.width; ++x) {
      if (!std::equal(first.At(x, y), first.At(x, y) + 4, second.At(x, y))) {
        std::cerr << a << " and " << b << " differ first at pixel " << x << ", " << y << '\n';
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 4 && args.size() <= 5 && args[0] == "make") {
    int size = 0;
    if (args.size() == 5) {
      try {
        size = std::stoi(args[4]);
      } catch (const std::exception&) {
        size = 0;
      }
      if (size < 1 || size > 1024) {
        std::cerr << "zolmer_picture: SIZE must be a whole number from 1 to 1024\n";
        return 2;
      }
    }
    return Make(args[1], args[2], args[3], size);
  }
  if (args.size() == 3 && args[0] == "same") return Same(args[1], args[2]);
  if (args.size() == 3 && args[0] == "report") return Report(args[1], args[2]);
  std::cerr << "usage: zolmer_picture make RECIPE SHOT.png OUT.png [SIZE]\n"
               "       zolmer_picture same A.png B.png\n"
               "       zolmer_picture report RECORDING OUT.png\n";
  return 2;
}
