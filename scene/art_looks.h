// The looks of the suspect templates "People2".."People30" as data: what a
// player can see on each (gender, garments with their colours, accessories),
// written as tags such as "blue shirt", "black shoes", "head bandage". The
// case book decides guilt; these tags are what makes it playable: a culprit
// shows every clue of its case, an innocent lacks at least one.
//
// The body builder dresses a suspect from its tags alone (ParseOutfit), so a
// tag here is a promise that the part is on the body. Pure data; safe anywhere.
//
// Tag vocabulary:
//   "man" | "woman"
//   "<colour> shirt" | "<colour> top" | "<colour> dress"      upper body
//   "<colour> trousers" | "jeans" | "<colour> shorts" | "<colour> skirt"
//   "<colour> shoes"
//   "<colour> jacket", optionally with "open jacket"
//   "glasses" (clear), "sunglasses", "head bandage", "arm sling"
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace art {

struct Look {
  std::string name;  // template name, "People2" ...
  bool isFemale = false;
  uint32_t skin = 0;  // 0xRRGGBB
  std::vector<std::string> tags;

  bool Has(const std::string& tag) const;
};

// Every suspect look, People2..People30 (there is no People1).
const std::vector<Look>& SuspectLooks();
// The look of a template, or nullptr when the name is not a suspect template.
const Look* FindLook(const std::string& templateName);

// Named garment colours ("blue", "white", ...), 0xRRGGBB.
std::optional<uint32_t> ColorByName(const std::string& name);

enum class Top { Shirt, Top, Dress };
enum class Legs { Trousers, Shorts, Skirt, Bare };  // Bare: under a dress

// What the body builder puts on a suspect, read from the tags.
struct Outfit {
  bool isFemale = false;
  uint32_t skin = 0;
  Top top = Top::Shirt;
  uint32_t topColor = 0;
  Legs legs = Legs::Trousers;
  uint32_t legsColor = 0;
  uint32_t shoesColor = 0;
  bool jacket = false;
  bool jacketOpen = false;
  uint32_t jacketColor = 0;
  bool glasses = false;
  bool sunglasses = false;
  bool headBandage = false;
  bool armSling = false;
};

// Reads a look's tags. Fails (with the reason in `error`) on an unknown tag,
// an unknown colour, a missing gender, top, legs (unless a dress) or shoes, or
// two of one kind.
std::optional<Outfit> ParseOutfit(const Look& look, std::string* error = nullptr);

}  // namespace art
