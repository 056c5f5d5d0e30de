// The save file's bytes and the JSON dump are file formats: the writer must
// give exactly the bytes a MessagePack library gives for the same record
// (older games read them back), and the dump the same text as before.
#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/save_data.h"

namespace {

// The record as the MessagePack library packs it, field by field.
std::string Reference(const SaveData& d) {
  msgpack::sbuffer buf;
  msgpack::packer<msgpack::sbuffer> pk(buf);
  // The envelope is a map of three entries, and their order counts because the test compares
  // bytes, not decoded values.
  pk.pack_map(3);
  pk.pack(std::string("type"));
  pk.pack(std::string(kSaveDataType));
  pk.pack(std::string("version"));
  pk.pack(kSaveDataVersion);
  pk.pack(std::string("fields"));
  // This count must equal the number of field() calls below. A field added to the record needs a
  // call here in the writer's order and a count one higher.
  pk.pack_map(16);
  // Packs the name, then the value by its own type; the library picks the shortest integer form,
  // so 127 takes one byte and 128 takes two.
  auto field = [&](const char* name, const auto& value) {
    pk.pack(std::string(name));
    pk.pack(value);
  };
  field("gold", d.gold);
  field("currentLevel", d.currentLevel);
  field("levelLoopLoc", d.levelLoopLoc);
  field("keys", d.keys);
  field("grades", d.grades);
  field("activeLanguage", d.activeLanguage);
  field("languageSet", d.languageSet);
  field("audioEnabled", d.audioEnabled);
  field("firstOpen", d.firstOpen);
  field("haptics", d.haptics);
  field("didEnjoy", d.didEnjoy);
  field("gdprPassed", d.gdprPassed);
  field("hasAcceptedGDPR", d.hasAcceptedGDPR);
  field("personalisedAds", d.personalisedAds);
  field("analyticsOn", d.analyticsOn);
  field("secondsPlayedGame", d.secondsPlayedGame);
  return std::string(buf.data(), buf.size());
}

TEST(SaveEncoding, EveryIntegerWidthMatchesTheLibrary) {
  // Each edge of each MessagePack integer form, both signs.
  const std::vector<int64_t> edges = {0, 1, 127, 128, 255, 256, 65535, 65536, 4294967295LL, 4294967296LL,
                                      std::numeric_limits<int64_t>::max(), -1, -32, -33, -128, -129, -32768, -32769,
                                      -2147483648LL, -2147483649LL, std::numeric_limits<int64_t>::min()};
  for (int64_t v : edges) {
    SaveData d;
    d.gold = v;
    // secondsPlayedGame holds 32 bits, so wider values such as 4294967296 go through gold alone
    // and the seconds keep their default.
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
      d.secondsPlayedGame = static_cast<int32_t>(v);
    EXPECT_EQ(EncodeSaveData(d), Reference(d)) << "value " << v;
  }
}

TEST(SaveEncoding, EveryStringAndListLengthMatchesTheLibrary) {
  struct Case {
    // The three lengths vary separately: the language text, the number of grades and the size of
    // each grade. For example, 31 and 32 bytes lie on either side of the shortest string form, and
    // 15 and 16 entries on either side of the shortest list form.
    size_t textBytes, gradeCount, gradeBytes;
  };
  // Each edge of the fixed, 8, 16 and 32-bit length forms.
  const Case cases[] = {{0, 0, 0}, {31, 15, 1}, {32, 16, 31}, {255, 500, 32}, {256, 3, 255},
                        {65535, 1, 256}, {65536, 65535, 0}, {70000, 65536, 1}};
  for (const Case& c : cases) {
    SaveData d;
    d.activeLanguage = std::string(c.textBytes, 'e');
    d.grades.assign(c.gradeCount, std::string(c.gradeBytes, 'A'));
    // The two flags are always opposite and swap with the parity of the text length, so both
    // boolean bytes are seen in both fields: 0 gives audio on and haptics off, 31 the reverse.
    d.audioEnabled = c.textBytes % 2 == 0;
    d.haptics = !d.audioEnabled;
    EXPECT_EQ(EncodeSaveData(d), Reference(d)) << "text " << c.textBytes << ", grades " << c.gradeCount;
  }
}

TEST(SaveEncoding, TheJsonDumpEscapesAsItAlwaysHas) {
  struct Case {
    // The raw grade and the quoted text expected for it. The control-character case passes its
    // length of 4 because a plain literal would end at the zero byte inside it.
    std::string grade, json;
  };
  const Case cases[] = {
      {"A", R"("A")"},
      {"", R"("")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"a\nb\rc\td", R"("a\nb\rc\td")"},
      {std::string("\x01\x1f\x00z", 4), R"("\u0001\u001f\u0000z")"},
      {"\x7f caf\xc3\xa9", "\"\x7f caf\xc3\xa9\""},  // bytes from 0x7f up pass through
  };
  for (const Case& c : cases) {
    SaveData d;
    // One grade replaces the list and the rest stays at its defaults, so the whole dump can be
    // compared, field order and spacing included.
    d.grades = {c.grade};
    const std::string json = SaveDataToJson(d);
    const std::string want = R"({"gold":0,"currentLevel":0,"levelLoopLoc":0,"keys":0,"grades":[)" + c.json +
                             R"(],"activeLanguage":"eng","languageSet":0,"audioEnabled":true,"firstOpen":true,)"
                             R"("haptics":true,"didEnjoy":-1,"gdprPassed":0,"hasAcceptedGDPR":0,"personalisedAds":1,)"
                             R"("analyticsOn":1,"secondsPlayedGame":0})";
    EXPECT_EQ(json, want);
  }
  SaveData extremes;
  extremes.gold = std::numeric_limits<int64_t>::min();
  extremes.secondsPlayedGame = std::numeric_limits<int32_t>::max();
  extremes.grades = {"A", "B"};
  const std::string json = SaveDataToJson(extremes);
  // The searched pieces include the neighbouring brace or comma, so a number with missing or extra
  // digits would not match.
  EXPECT_NE(json.find(R"({"gold":-9223372036854775808,)"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("grades":["A","B"],)"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("secondsPlayedGame":2147483647})"), std::string::npos) << json;
}

}  // namespace
