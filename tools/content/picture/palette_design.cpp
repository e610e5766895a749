/*
 * Turns parsed statements into a palette in two phases. The first walks the statements in order,
 * writing single colours straight into the DAC and gathering ramps with their stops; the second
 * paints the ramps once their stops are complete. A stop belongs to the ramp opened last, so the
 * order of statements matters. One shared table of claimed entries keeps colours and ramps from
 * overlapping.
 */
#include "tools/content/picture/palette_design.h"

#include <stdexcept>

namespace content {
namespace {

Rgb Colour(const Statement& s, size_t word) {
  try {
    return ParseRgb(s.Word(word));
  } catch (const std::invalid_argument& e) {
    // Reports the bad colour through the statement, so the caller gets a DescriptionError rather
    // than the parser's invalid_argument.
    s.Fail(e.what());
  }
}

}  // namespace

const Ramp& PaletteDesign::Find(const std::string& name) const { return ramps[IndexOf(name)]; }

int PaletteDesign::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < ramps.size(); ++i) {
    if (ramps[i].name == name) return static_cast<int>(i);
  }
  throw DescriptionError("no ramp named '" + name + "'");
}

PaletteDesign ParsePaletteDesign(const std::vector<Statement>& statements) {
  PaletteDesign design;
  std::vector<bool> used(256, false);
  auto claim = [&](const Statement& s, int first, int count) {
    // With first=250 and count=10 the end is 260, past 256, so the statement fails before the
    // table is indexed.
    if (first < 0 || count < 1 || first + count > 256) s.Fail("entries outside 0..255");
    for (int i = first; i < first + count; ++i) {
      if (used[i]) s.Fail("entry " + std::to_string(i) + " is given twice");
      used[i] = true;
    }
  };
  for (const Statement& s : statements) {
    if (s.keyword == "colour") {
      int index = s.Integer(0);
      claim(s, index, 1);
      SetDac(design.dac, index, Colour(s, 1));
    } else if (s.keyword == "ramp") {
      Ramp ramp{s.Word(0), ColourRange{s.Integer("first"), s.Integer("count")}, {}};
      claim(s, ramp.range.first, ramp.range.count);
      for (const Ramp& r : design.ramps) {
        if (r.name == ramp.name) s.Fail("ramp " + ramp.name + " is given twice");
      }
      design.ramps.push_back(ramp);
    } else if (s.keyword == "stop") {
      if (design.ramps.empty()) s.Fail("stop before any ramp");
      std::vector<ColourStop>& stops = design.ramps.back().stops;
      double at = s.Number(0);
      // Equal positions pass, which allows a hard change of colour at one point.
      if (at < 0.0 || at > 1.0 || (!stops.empty() && at < stops.back().at)) {
        s.Fail("stops rise from 0 to 1");
      }
      stops.push_back(ColourStop{at, Colour(s, 1)});
    } else {
      s.Fail("unknown statement '" + s.keyword + "'");
    }
  }
  for (const Ramp& ramp : design.ramps) {
    if (ramp.stops.empty()) throw DescriptionError("ramp " + ramp.name + " has no stops");
    PaintRamp(design.dac, ramp);
  }
  return design;
}

PaletteDesign ReadPaletteDesign(const std::string& path) { return ParsePaletteDesign(ReadDescription(path)); }

}  // namespace content
