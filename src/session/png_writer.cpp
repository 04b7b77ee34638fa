#include "session/png_writer.h"

#ifdef ZOLMER_HAVE_PNG
#include <png.h>
#endif

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/replace_file.h"

namespace zolmer {

#ifdef ZOLMER_HAVE_PNG

namespace {

// libpng reports an error by calling this, which must not return; the text is
// kept for the one-line report instead of going to stderr.
[[noreturn]] void PngError(png_structp png, png_const_charp message) {
  auto* err = static_cast<std::string*>(png_get_error_ptr(png));
  *err = message;
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

bool WritePngTo(const Screen& screen, std::FILE* file, std::string& err) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, PngError, PngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    err = "out of memory";
    return false;
  }
  std::vector<png_byte> row(static_cast<std::size_t>(kScreenWidth) * 3);
  // libpng reports its errors by longjmp; nothing with a destructor is created
  // between here and the end of the writes.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    // A failed write leaves errno with the reason libpng's message does not give.
    if (std::ferror(file) != 0 && errno != 0) err = std::strerror(errno);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::array<Rgb, 16> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = screen.Shown(static_cast<int>(i));
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const Rgb& colour = palette[screen.Pixel(x, y) & 15U];
      for (std::size_t c = 0; c < 3; ++c) {
        row[static_cast<std::size_t>(x) * 3 + c] = static_cast<png_byte>((colour[c] * 255 + 31) / 63);
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const Screen& screen, const std::string& path, std::string& err) {
  return ReplaceFile(
      path, [&](std::FILE* file, std::string& why) { return WritePngTo(screen, file, why); }, err);
}

#else

// The browser build leaves libpng out; a shot there is refused, not faked.
bool WritePng(const Screen&, const std::string&, std::string& err) {
  err = "this build cannot write PNG files";
  return false;
}

#endif

}  // namespace zolmer
