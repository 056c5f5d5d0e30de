// SaveData: the player's persisted record, and the bytes of its save file.
//
// The file is one MessagePack map, an envelope naming the record:
//   {"type": "SaveData", "version": 1, "fields": {<field name>: <typed value>, ...}}
// Reading takes every known field whose value has the right type; a missing or
// mistyped field keeps its constructor default (mistyped ones are logged), and
// unknown fields are ignored, so older and newer files of version 1 both load.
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
  // Stores a grade, first padding the list with "" up to `index`. A negative
  // index changes nothing (logged).
  void SetGrade(int index, const std::string& grade);

  bool operator==(const SaveData&) const = default;
};

constexpr const char* kSaveDataType = "SaveData";
constexpr int kSaveDataVersion = 1;
// Files larger than this are not a save record of ours; they are refused
// before decoding so a damaged file cannot make us allocate without bound.
constexpr size_t kMaxSaveFileBytes = 1u << 20;

std::string EncodeSaveData(const SaveData& data);
// Decodes bytes written by EncodeSaveData (or a compatible writer). Returns
// false, with a one-line reason in *why, when the bytes are not a readable
// SaveData record; `out` is then left unchanged.
bool DecodeSaveData(const std::string& bytes, SaveData& out, std::string* why);
// Every field as one JSON object on one line, in declared order.
std::string SaveDataToJson(const SaveData& data);
