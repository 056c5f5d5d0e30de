// SaveData: the player's persisted record, and the bytes of its save file.
//
// The file is one MessagePack map, an envelope naming the record:
//   {"type": "SaveData", "version": 1, "fields": {<field name>: <typed value>, ...}}
// Reading takes every known field whose value has the right type; a missing or
// mistyped field keeps its constructor default (mistyped ones are logged), a
// grade that is not a string reads as "", and unknown fields of any shape are
// skipped, so older and newer files of version 1 both load. The reader walks
// the bytes itself, without recursion, so depth, width and trailing junk cost
// only the bytes they occupy.
// Pure data and pure functions: safe anywhere.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SaveData {
  int64_t gold = 0;
  int32_t currentLevel = 0;   // index of the current case, 0..5
  int32_t levelLoopLoc = 0;
  int32_t keys = 0;
  std::vector<std::string> grades;  // by case index: "A".."F", or "" when not graded
  std::string activeLanguage = "eng";
  int32_t languageSet = 0;
  bool audioEnabled = true;
  bool firstOpen = true;
  bool haptics = true;
  int32_t didEnjoy = -1;
  int32_t gdprPassed = 0;
  int32_t hasAcceptedGDPR = 0;
  int32_t personalisedAds = 1;
  int32_t analyticsOn = 1;
  int32_t secondsPlayedGame = 0;  // whole seconds

  // Grade `index`, or "" when the list does not reach that far (or index < 0).
  std::string GradeAt(int index) const;
  // Stores a grade, first padding the list with "" up to `index`. An index
  // outside 0..kGradeSlots-1 changes nothing (logged).
  void SetGrade(int index, const std::string& grade);

  bool operator==(const SaveData&) const = default;
};

// The grade list's fixed size: a fresh record holds this many "" and no grade
// is stored or read past it.
constexpr int kGradeSlots = 500;

constexpr const char* kSaveDataType = "SaveData";
constexpr int kSaveDataVersion = 1;
// Files larger than this are not a save record of ours; they are refused
// before reading. A record of ours is a few kilobytes; the bound leaves room
// for a newer writer's fields while keeping memory and time bounded.
constexpr size_t kMaxSaveFileBytes = 16u << 20;

std::string EncodeSaveData(const SaveData& data);
// Decodes bytes written by EncodeSaveData (or a compatible writer). Returns
// false, with a one-line reason in *why, when the bytes are not a readable
// SaveData record; `out` is then left unchanged. On success *repaired (when
// given) says whether the next save would not write back what the bytes hold:
// a mistyped field, a bad or surplus grade, a repeated field, an unknown field
// or trailing bytes (each logged).
bool DecodeSaveData(const std::string& bytes, SaveData& out, std::string* why, bool* repaired = nullptr);
// Every field as one JSON object on one line, in declared order.
std::string SaveDataToJson(const SaveData& data);
