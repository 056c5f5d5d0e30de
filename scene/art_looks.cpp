/*
 * Holds a fixed table of suspects' visible features and turns a suspect's tag list into a typed
 * outfit. The table's rows pass through a small factory that puts the gender tag in front, so the
 * rows themselves list only garments and accessories. Parsing walks the tags once in whatever
 * order they come, resolves colour words through the palette, and then checks the rules that need
 * the complete set. The palette and the table are function-local statics, built on first use and
 * constant afterwards, so references and pointers into them stay valid until static destruction.
 */
#include "scene/art_looks.h"

#include <algorithm>
#include <utility>

namespace art {
namespace {

// Skin tones, light to dark.
constexpr uint32_t kSkin1 = 0xF9D3B4, kSkin2 = 0xEDB98F, kSkin3 = 0xD29A6A, kSkin4 = 0xA86F45,
                   kSkin5 = 0x7A4B2C;

// Searched front to back by ColorByName, so if a name were listed twice the earlier entry would
// win. "denim" must stay in the list because ParseOutfit dereferences its lookup unchecked.
const std::vector<std::pair<std::string, uint32_t>>& Colors() {
  static const std::vector<std::pair<std::string, uint32_t>> colors = {
      {"blue", 0x2F80ED},  {"navy", 0x2D3C70},   {"white", 0xF7F5EF},  {"green", 0x3DB35A},
      {"red", 0xE5383B},   {"pink", 0xFF7BAC},   {"purple", 0x8E5AD8}, {"black", 0x2B2B31},
      {"brown", 0x8A5631}, {"grey", 0x8E939B},   {"khaki", 0xCDB47E},  {"yellow", 0xF8CA3E},
      {"orange", 0xF5883A}, {"teal", 0x22B2A6},  {"denim", 0x4D72AE},
  };
  return colors;
}

// Takes the tags by value so that a row's temporary list can be moved into the look instead of
// copied again.
Look L(const char* name, bool female, uint32_t skin, std::vector<std::string> tags) {
  Look l;
  l.name = name;
  l.isFemale = female;
  l.skin = skin;
  l.tags = std::move(tags);
  // ParseOutfit rejects a look without a gender tag. Deriving the tag from the flag here keeps the
  // two in agreement, and a row that also spelled out "man" or "woman" would fail as having two
  // genders.
  l.tags.insert(l.tags.begin(), female ? "woman" : "man");
  return l;
}

}  // namespace

// Compares whole tags, so a look tagged "blue shirt" has neither "blue" nor "shirt", and "jeans"
// does not answer to "denim trousers".
bool Look::Has(const std::string& tag) const { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }

const std::vector<Look>& SuspectLooks() {
  constexpr bool M = false, W = true;
  static const std::vector<Look> looks = {
      // SPEEDING: blue shirt.
      L("People2", M, kSkin2, {"blue shirt", "grey trousers", "brown shoes"}),
      L("People3", W, kSkin4, {"red shirt", "jeans", "black shoes"}),
      L("People4", M, kSkin1, {"green shirt", "khaki trousers", "brown shoes"}),
      L("People5", M, kSkin3, {"white shirt", "blue trousers", "black shoes"}),
      L("People6", W, kSkin1, {"blue shirt", "grey skirt", "red shoes"}),
      // SHOPLIFTING: injury and sunglasses.
      L("People7", M, kSkin3, {"yellow shirt", "navy trousers", "brown shoes", "head bandage"}),
      L("People8", W, kSkin2, {"teal top", "jeans", "white shoes", "sunglasses"}),
      L("People9", M, kSkin5, {"orange shirt", "grey trousers", "black shoes", "head bandage", "sunglasses"}),
      L("People10", W, kSkin1, {"purple top", "black trousers", "brown shoes", "glasses"}),
      L("People11", W, kSkin3, {"yellow top", "khaki skirt", "white shoes", "arm sling", "sunglasses"}),
      // TAX EVASION: white shirt, shorts or skirt.
      L("People12", W, kSkin2, {"white shirt", "navy skirt", "black shoes"}),
      L("People13", M, kSkin4, {"white shirt", "grey trousers", "brown shoes"}),
      L("People14", M, kSkin1, {"white shirt", "khaki shorts", "brown shoes", "red jacket", "open jacket"}),
      L("People15", W, kSkin5, {"green shirt", "black skirt", "white shoes"}),
      L("People16", M, kSkin3, {"white shirt", "navy shorts", "black shoes"}),
      // ASSAULT: glasses and black shoes.
      L("People17", M, kSkin2, {"teal shirt", "khaki trousers", "black shoes", "glasses"}),
      L("People18", W, kSkin3, {"orange top", "jeans", "white shoes", "glasses"}),
      L("People19", M, kSkin5, {"green shirt", "grey trousers", "black shoes"}),
      L("People20", W, kSkin1, {"red top", "navy skirt", "brown shoes"}),
      L("People21", W, kSkin4, {"yellow top", "jeans", "black shoes", "glasses"}),
      // BANK ROBBERY: man in a red jacket (People14 again).
      L("People22", W, kSkin2, {"white shirt", "black trousers", "black shoes", "red jacket"}),
      L("People23", M, kSkin3, {"white shirt", "grey trousers", "brown shoes", "blue jacket"}),
      L("People24", M, kSkin1, {"yellow shirt", "khaki trousers", "black shoes", "green jacket"}),
      L("People25", M, kSkin4, {"grey shirt", "navy trousers", "brown shoes", "red jacket"}),
      // MURDER: pink dress and white shoes.
      L("People26", W, kSkin3, {"pink dress", "black shoes"}),
      L("People27", W, kSkin1, {"purple dress", "white shoes"}),
      L("People28", M, kSkin2, {"pink shirt", "grey trousers", "white shoes"}),
      L("People29", W, kSkin5, {"pink top", "jeans", "white shoes"}),
      L("People30", W, kSkin2, {"pink dress", "white shoes"}),
  };
  return looks;
}

// The result points into the static table, so callers must not delete it.
const Look* FindLook(const std::string& templateName) {
  for (const Look& l : SuspectLooks())
    if (l.name == templateName) return &l;
  return nullptr;
}

std::optional<uint32_t> ColorByName(const std::string& name) {
  for (auto& [n, c] : Colors())
    if (n == name) return c;
  return std::nullopt;
}

// `error` may be null and is written only on failure; after a success it keeps whatever it held
// before. A failure returns no partly filled outfit.
std::optional<Outfit> ParseOutfit(const Look& look, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Outfit> {
    if (error) *error = look.name + ": " + why;
    return std::nullopt;
  };
  Outfit o;
  o.skin = look.skin;
  // These flags record what was seen, since Outfit's defaults (a shirt, trousers, colour 0) look
  // just like parsed values and could not reveal a missing garment.
  bool gender = false, top = false, legs = false, shoes = false, openJacket = false;
  for (const std::string& tag : look.tags) {
    if (tag == "man" || tag == "woman") {
      if (gender) return fail("two genders");
      gender = true;
      o.isFemale = tag == "woman";
      if (o.isFemale != look.isFemale) return fail("gender tag disagrees with isFemale");
      continue;
    }
    // Fixed phrases must be matched before the colour split below: "head bandage" would otherwise
    // be read as a garment "bandage" in the colour "head" and be rejected.
    if (tag == "glasses") { o.glasses = true; continue; }
    if (tag == "sunglasses") { o.sunglasses = true; continue; }
    if (tag == "head bandage") { o.headBandage = true; continue; }
    if (tag == "arm sling") { o.armSling = true; continue; }
    // Only noted here, because the jacket's own tag may come later in the list.
    if (tag == "open jacket") { openJacket = true; continue; }
    if (tag == "jeans") {
      if (legs) return fail("two leg garments");
      legs = true;
      o.legs = Legs::Trousers;
      o.legsColor = *ColorByName("denim");
      continue;
    }
    // Splits at the last space, so the garment is the final word: "blue shirt" has its space at
    // index 4 and yields "blue" and "shirt". A colour name of several words would therefore also
    // work if the palette held it.
    const size_t space = tag.rfind(' ');
    if (space == std::string::npos) return fail("unknown tag '" + tag + "'");
    const std::string colourName = tag.substr(0, space), garment = tag.substr(space + 1);
    const std::optional<uint32_t> colour = ColorByName(colourName);
    // The colour is checked before the garment, so a tag wrong in both halves is reported as an
    // unknown colour.
    if (!colour) return fail("unknown colour in '" + tag + "'");
    if (garment == "shirt" || garment == "top" || garment == "dress") {
      if (top) return fail("two upper garments");
      top = true;
      o.top = garment == "shirt" ? Top::Shirt : garment == "top" ? Top::Top : Top::Dress;
      o.topColor = *colour;
    } else if (garment == "trousers" || garment == "shorts" || garment == "skirt") {
      if (legs) return fail("two leg garments");
      legs = true;
      o.legs = garment == "trousers" ? Legs::Trousers : garment == "shorts" ? Legs::Shorts : Legs::Skirt;
      o.legsColor = *colour;
    } else if (garment == "shoes") {
      if (shoes) return fail("two pairs of shoes");
      shoes = true;
      o.shoesColor = *colour;
    } else if (garment == "jacket") {
      // The outfit's own field serves as the seen flag, because its default of false already means
      // no jacket.
      if (o.jacket) return fail("two jackets");
      o.jacket = true;
      o.jacketColor = *colour;
    } else {
      return fail("unknown garment in '" + tag + "'");
    }
  }
  if (!gender) return fail("no gender");
  if (!top) return fail("no shirt, top or dress");
  // Has to wait until the loop is over, as a leg garment may stand before or after the dress. With
  // bare legs, legsColor stays 0 and carries no meaning.
  if (o.top == Top::Dress) {
    if (legs) return fail("a dress with a leg garment");
    o.legs = Legs::Bare;
  } else if (!legs) {
    return fail("no trousers, shorts or skirt");
  }
  if (!shoes) return fail("no shoes");
  if (openJacket && !o.jacket) return fail("'open jacket' without a jacket");
  o.jacketOpen = openJacket;
  if (o.glasses && o.sunglasses) return fail("glasses and sunglasses");
  return o;
}

}  // namespace art
