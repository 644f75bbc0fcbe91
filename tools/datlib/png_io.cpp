// SPDX-License-Identifier: GPL-2.0-or-later
#include "datlib/png_io.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "base/image_size.h"
#include "datlib/data_error.h"

namespace dat {

namespace {

// Far above what an entry's PNG holds (its pixels, a colour profile).
constexpr png_alloc_size_t kMaxPngChunk = png_alloc_size_t{4} << 20;

// Everything libpng's callbacks touch lives here, outside the functions that
// call setjmp, so that a longjmp skips no destructor.
struct PngContext {
  // Not owned: the caller's bytes, which must stay alive and unchanged while libpng reads.
  const std::vector<std::uint8_t>* input = nullptr;
  // Offset of the next unread byte; readBytes keeps it at or below the input's size.
  std::size_t readAt = 0;
  std::vector<std::uint8_t> output;
  // Pointers into a pixel buffer that lives elsewhere, one per row; that buffer must not be
  // resized while libpng uses them.
  std::vector<png_bytep> rows;
  std::vector<Rgb> colours;
  bool anyKind = false;         // take true colour and packed indices too
  std::vector<Rgb> truePixels;  // a true-colour picture's pixels
  // What libpng reported. It stays empty if libpng could not even create its structures.
  char error[256] = {};
  // Why decodeInto itself refused the picture, be it the kind or the size; decodeChecked looks
  // here before it looks at error.
  char notIndexed[256] = {};
};

// libpng does not allow its error handler to return, so this keeps the message, cut to fit, and
// jumps back to the setjmp in encodeInto or decodeInto.
void onError(png_structp png, png_const_charp message) {
  auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
  std::snprintf(ctx->error, sizeof ctx->error, "%s", message);
  std::longjmp(png_jmpbuf(png), 1);
}
void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
  // The subtraction cannot wrap because readAt never passes the size, whereas readAt + length
  // could overflow. png_error does not return, so the copy below is not reached.
  if (length > ctx->input->size() - ctx->readAt) png_error(png, "file ends early");
  std::memcpy(out, ctx->input->data() + ctx->readAt, length);
  ctx->readAt += length;
}
void writeBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
  ctx->output.insert(ctx->output.end(), data, data + length);
}
void flushBytes(png_structp) {}

}  // namespace

std::uint8_t widenIntensity(std::uint8_t sixBit) {
  const int v = std::min<int>(sixBit, 63);
  // The top two of the six bits are repeated at the bottom, so the full range is reached: 0 gives
  // 0, 32 gives 128 + 2 = 130 and 63 gives 252 + 3 = 255.
  return static_cast<std::uint8_t>(v << 2 | v >> 4);
}

Rgb widenedColour(const rledat::PaletteBytes& palette, std::size_t index) {
  // The index is not checked and must be below 256.
  const std::uint8_t* t = palette.data() + 3 * index;
  return {widenIntensity(t[0]), widenIntensity(t[1]), widenIntensity(t[2])};
}

namespace {

bool encodeInto(PngContext& ctx, const Picture& picture, const png_color* colours) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, onError, onWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // An error in any later libpng call returns here with a nonzero value. png and info are set
  // before the setjmp and not changed after it, so they still hold what has to be freed.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &ctx, writeBytes, flushBytes);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 256);
  // The caller has to fill ctx.rows with one pointer per picture row before this.
  png_set_rows(png, info, ctx.rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool decodeInto(PngContext& ctx, Picture& picture) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, onError, onWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &ctx, readBytes);
  // No chunk and no picture larger than an entry can use is taken into
  // memory: a few bytes that claim gigabytes are refused at once.
  png_set_chunk_malloc_max(png, kMaxPngChunk);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  const bool indexed = colourType == PNG_COLOR_TYPE_PALETTE;
  // These refusals are plain returns, not jumps to the setjmp, so each has to free libpng's
  // structures itself.
  if (!ctx.anyKind && (!indexed || depth != 8)) {
    std::snprintf(ctx.notIndexed, sizeof ctx.notIndexed, "not an 8-bit indexed PNG (colour type %d, %d bits)",
                  colourType, depth);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Judged before the pixel buffers below are allocated from these sizes.
  if (const auto problem = imageSizeProblem(width, height)) {
    std::snprintf(ctx.notIndexed, sizeof ctx.notIndexed, "the picture %s", problem->c_str());
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_colorp table = nullptr;
  int tableSize = 0;
  // The table belongs to libpng and goes away with the read structure, hence the copy. Without a
  // colour table ctx.colours stays empty.
  if (png_get_PLTE(png, info, &table, &tableSize) & PNG_INFO_PLTE)
    for (int i = 0; i < tableSize; ++i) ctx.colours.push_back({table[i].red, table[i].green, table[i].blue});
  png_set_interlace_handling(png);
  if (indexed) {
    png_set_packing(png);  // 1, 2 or 4 bits an index: one byte each
  } else {
    // Any other kind as 8-bit red, green, blue, opaque.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // This also drops alpha that png_set_expand made from a transparency chunk. Three bytes a
    // pixel remain, the size of an Rgb, so the rows can point straight into truePixels.
    png_set_strip_alpha(png);
  }
  // Makes the conversions requested above take effect, so it has to follow them and precede the
  // reading of rows.
  png_read_update_info(png, info);
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  // Sized for true colour as well: decodePngInPalette later puts the indices it finds here.
  picture.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  // decodePngInPalette tells the two kinds apart by whether this is empty.
  if (!indexed) ctx.truePixels.assign(static_cast<std::size_t>(width) * height, Rgb{});
  ctx.rows.resize(height);
  // Row 2 of a picture 10 wide starts at pixel 20. The pointers are taken once both buffers have
  // their final size, since growing one later could leave them dangling.
  for (png_uint_32 y = 0; y < height; ++y)
    ctx.rows[y] = indexed ? picture.pixels.data() + static_cast<std::size_t>(y) * width
                          : ctx.truePixels[static_cast<std::size_t>(y) * width].data();
  png_read_image(png, ctx.rows.data());
  // Reads on to the end chunk, so a file cut off after its pixels still counts as damaged.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

std::vector<std::uint8_t> encodeIndexedPng(const Picture& picture, const rledat::PaletteBytes& palette) {
  png_color colours[rledat::kPaletteColours];
  for (std::size_t i = 0; i < rledat::kPaletteColours; ++i) {
    const Rgb c = widenedColour(palette, i);
    colours[i] = {c[0], c[1], c[2]};
  }
  PngContext ctx;
  Picture rows = picture;  // libpng takes non-const row pointers
  for (int y = 0; y < rows.height; ++y)
    ctx.rows.push_back(rows.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rows.width));
  if (!encodeInto(ctx, rows, colours)) throw DataError(std::string("cannot encode a PNG: ") + ctx.error);
  // The output is a member of ctx, so a plain return would copy it.
  return std::move(ctx.output);
}

namespace {

// libpng takes a chunk's data into memory as long as the chunk says it is,
// before it finds the file ends: a few bytes could claim gigabytes. Every
// length must fit in what follows it in the file.
std::string oversizedChunk(const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kSignature = 8, kFraming = 12;  // length, type, CRC
  // The caller passes more than 8 bytes, and the test below keeps each step within the file, so
  // the subtraction does not wrap.
  for (std::size_t at = kSignature; bytes.size() - at >= 8;) {
    const std::uint32_t length =
        static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
    // The first half guards the subtraction in the second. In a file of 40 bytes with a chunk at
    // 8, 24 bytes follow its length and type: a length of 20 leaves the 4 of the CRC and passes,
    // 21 does not.
    if (length > bytes.size() - at - 8 || bytes.size() - at - 8 - length < 4)
      return "a chunk at byte " + std::to_string(at) + " claims " + std::to_string(length) +
             " bytes, more than the file holds";
    at += kFraming + length;
  }
  return {};
}

}  // namespace

namespace {

void decodeChecked(PngContext& ctx, Picture& picture, const std::vector<std::uint8_t>& bytes, const std::string& name) {
  // Anything shorter has no chunk to measure and would make the walk's subtraction wrap; libpng is
  // left to refuse it.
  if (bytes.size() > 8) {
    const std::string oversized = oversizedChunk(bytes);
    if (!oversized.empty()) throw DataError(name + ": not a readable PNG (" + oversized + ")");
  }
  ctx.input = &bytes;
  if (!decodeInto(ctx, picture)) {
    if (ctx.notIndexed[0] != '\0') throw DataError(name + ": " + ctx.notIndexed);
    throw DataError(name + ": not a readable PNG (" + (ctx.error[0] ? ctx.error : "out of memory") + ")");
  }
}

std::string hexColour(const Rgb& c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", c[0], c[1], c[2]);
  return s;
}

}  // namespace

Picture decodePngInPalette(const std::vector<std::uint8_t>& bytes, const std::string& name,
                           const rledat::PaletteBytes& palette) {
  PngContext ctx;
  // Without this decodeInto would refuse everything but 8-bit indexed pictures.
  ctx.anyKind = true;
  Picture picture;
  decodeChecked(ctx, picture, bytes, name);
  std::array<Rgb, 256> game{};
  for (std::size_t i = 0; i < 256; ++i) game[i] = widenedColour(palette, i);
  // A colour that several entries share takes the lowest of them.
  auto indexOf = [&](const Rgb& c) -> int {
    for (int i = 0; i < 256; ++i)
      if (game[static_cast<std::size_t>(i)] == c) return i;
    return -1;
  };
  const bool indexed = ctx.truePixels.empty();
  // For an indexed picture, what each of its own indices becomes: itself
  // where the game's palette has its colour there.
  std::array<int, 256> mapped{};
  if (indexed)
    for (std::size_t i = 0; i < 256; ++i) {
      // -1 marks a colour the palette lacks and -2 an index past the picture's own table. Neither
      // is an error until a pixel uses it, so unused table entries may hold any colour. If index 5
      // is red but the game has red only at 9 and 12, it becomes 9.
      mapped[i] =
          i < ctx.colours.size() ? (game[i] == ctx.colours[i] ? static_cast<int>(i) : indexOf(ctx.colours[i])) : -2;
    }
  for (std::size_t p = 0; p < picture.pixels.size(); ++p) {
    const int index = indexed ? mapped[picture.pixels[p]] : indexOf(ctx.truePixels[p]);
    if (index >= 0) {
      // Stored only on success: the messages below rely on the pixel still holding the picture's
      // own index.
      picture.pixels[p] = static_cast<std::uint8_t>(index);
      continue;
    }
    // Pixel 25 of a picture 10 wide is at column 5, row 2.
    const int x = static_cast<int>(p % static_cast<std::size_t>(picture.width));
    const int y = static_cast<int>(p / static_cast<std::size_t>(picture.width));
    const std::string at = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    if (index == -2)
      throw DataError(name + ": " + at + " has index " + std::to_string(picture.pixels[p]) +
                      ", past the picture's colour table");
    const Rgb c = indexed ? ctx.colours[picture.pixels[p]] : ctx.truePixels[p];
    throw DataError(name + ": " + at + " has colour " + hexColour(c) + ", which is not in the palette");
  }
  return picture;
}

Picture decodeIndexedPng(const std::vector<std::uint8_t>& bytes, const std::string& name, std::vector<Rgb>* colours) {
  PngContext ctx;
  Picture picture;
  decodeChecked(ctx, picture, bytes, name);
  if (colours) *colours = std::move(ctx.colours);
  return picture;
}

}  // namespace dat
