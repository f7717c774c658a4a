// Build-time converter: 8 x 8 PSF1 console fonts and their Unicode tables
// into the C++ glyph table of code page 437.
//
// Usage: fontgen OUTPUT.cc FONT.psf [TABLE.sfm ...] [--also FONT.psf
//        [TABLE.sfm ...]] ...
// A font's own Unicode table (when it has one) is read first; each table
// file after it then gives, per line "0xNN U+XXXX [U+YYYY ...]", the
// characters of glyph NN, replacing what earlier tables said of that glyph.
// A character is taken from the first font that shows it; the fonts after
// --also only fill in what the first lacks. Code 0 is blank; codes whose
// character no font shows get a box outline and are listed on stdout.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

using Glyph = std::array<std::uint8_t, 8>;
constexpr Glyph kReplacement = {0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};

struct Font {
  std::vector<Glyph> glyphs;
  // The characters each glyph shows.
  std::map<int, std::vector<char32_t>> characters;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned Word(const std::string& data, std::size_t at) {
  return static_cast<std::uint8_t>(data[at]) |
         static_cast<std::uint8_t>(data[at + 1]) << 8;
}

void ReadUnicodeTable(const std::string& data, std::size_t at, Font& font) {
  int glyph = 0;
  bool in_sequence = false;
  for (; glyph < static_cast<int>(font.glyphs.size()) && at + 1 < data.size();
       at += 2) {
    unsigned word = Word(data, at);
    if (word == 0xFFFF) {
      ++glyph;
      in_sequence = false;
    } else if (word == 0xFFFE) {
      in_sequence = true;  // combining sequences show no single character
    } else if (!in_sequence) {
      font.characters[glyph].push_back(word);
    }
  }
}

Font ReadPsf1(const std::string& path) {
  std::string data = ReadFile(path);
  if (data.size() < 4 || Word(data, 0) != 0x0436)
    throw std::runtime_error(path + ": not a PSF1 font");
  int mode = static_cast<std::uint8_t>(data[2]);
  int height = static_cast<std::uint8_t>(data[3]);
  if (height != 8) throw std::runtime_error(path + ": glyphs are not 8 x 8");
  Font font;
  font.glyphs.resize(mode & 1 ? 512 : 256);
  std::size_t table = 4 + font.glyphs.size() * 8;
  if (data.size() < table) throw std::runtime_error(path + ": cut short");
  for (std::size_t g = 0; g < font.glyphs.size(); ++g) {
    for (int row = 0; row < 8; ++row) {
      font.glyphs[g][row] = static_cast<std::uint8_t>(data[4 + g * 8 + row]);
    }
  }
  if (mode & 2) ReadUnicodeTable(data, table, font);
  return font;
}

void ApplyTable(const std::string& path, Font& font) {
  std::istringstream lines(ReadFile(path));
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string position;
    if (!(words >> position)) continue;
    char* end = nullptr;
    long glyph = std::strtol(position.c_str(), &end, 0);
    if (*end != '\0' || glyph < 0 ||
        glyph >= static_cast<long>(font.glyphs.size())) {
      throw std::runtime_error(path + ":" + std::to_string(number) +
                               ": bad glyph position " + position);
    }
    std::vector<char32_t>& characters = font.characters[glyph];
    characters.clear();
    for (std::string word; words >> word;) {
      bool valid = word.size() > 2 && word.rfind("U+", 0) == 0;
      unsigned long character =
          valid ? std::strtoul(word.c_str() + 2, &end, 16) : 0;
      if (!valid || *end != '\0')
        throw std::runtime_error(path + ":" + std::to_string(number) +
                                 ": bad character " + word);
      characters.push_back(static_cast<char32_t>(character));
    }
  }
}

// A glyph made for the character comes before one that stands in for it.
const Glyph* GlyphShowing(const Font& font, char32_t character) {
  for (const auto& [glyph, characters] : font.characters) {
    if (!characters.empty() && characters.front() == character)
      return &font.glyphs[glyph];
  }
  for (const auto& [glyph, characters] : font.characters) {
    for (char32_t shown : characters) {
      if (shown == character) return &font.glyphs[glyph];
    }
  }
  return nullptr;
}

// The glyph of each code page 437 code from the first font that shows its
// character; `missing` lists the codes that get the box outline.
std::array<Glyph, 256> Cp437Table(const std::vector<Font>& fonts,
                                  std::string& missing) {
  std::array<Glyph, 256> table;
  for (int code = 0; code < 256; ++code) {
    char32_t character =
        kelmor::platform::Cp437ToUnicode(static_cast<std::uint8_t>(code));
    const Glyph blank{};
    const Glyph* glyph = code == 0 ? &blank : nullptr;
    for (std::size_t i = 0; i < fonts.size() && !glyph; ++i) {
      glyph = GlyphShowing(fonts[i], character);
    }
    table[code] = glyph ? *glyph : kReplacement;
    if (!glyph) {
      char hex[8];
      std::snprintf(hex, sizeof hex, " 0x%02X", code);
      missing += hex;
    }
  }
  return table;
}

void WriteTable(const std::string& path, const std::array<Glyph, 256>& table) {
  std::ofstream out(path);
  out << "// Generated by data/fontgen.cc: the glyphs of code page 437.\n"
         "#include \"platform/font_table.h\"\n\n"
         "namespace kelmor::platform {\n\n"
         "const std::array<Glyph, 256>& Cp437Glyphs() {\n"
         "  static constexpr std::array<Glyph, 256> kGlyphs = {{\n";
  for (const Glyph& glyph : table) {
    out << "      {";
    for (int row = 0; row < 8; ++row) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", glyph[row]);
      out << hex << (row < 7 ? ", " : "");
    }
    out << "},\n";
  }
  out << "  }};\n  return kGlyphs;\n}\n\n}  // namespace kelmor::platform\n";
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: fontgen OUTPUT.cc FONT.psf [TABLE.sfm ...] [--also "
                 "FONT.psf [TABLE.sfm ...]] ...\n");
    return 2;
  }
  try {
    std::vector<Font> fonts = {ReadPsf1(argv[2])};
    for (int i = 3; i < argc; ++i) {
      if (std::string(argv[i]) == "--also") {
        if (++i == argc) throw std::runtime_error("--also needs a FONT.psf");
        fonts.push_back(ReadPsf1(argv[i]));
      } else {
        ApplyTable(argv[i], fonts.back());
      }
    }
    std::string missing;
    std::array<Glyph, 256> table = Cp437Table(fonts, missing);
    WriteTable(argv[1], table);
    std::printf("fontgen: %s: codes without a glyph:%s\n", argv[2],
                missing.empty() ? " none" : missing.c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fontgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
