#include "engine/services.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/context.h"

namespace eng {

void StderrLog::Write(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

void MemoryLog::Write(const std::string& line) {
  lines.push_back(line);
  if (echo) std::fprintf(stderr, "%s\n", line.c_str());
}
bool MemoryLog::Contains(const std::string& text) const { return Count(text) > 0; }
int MemoryLog::Count(const std::string& text) const {
  int n = 0;
  for (auto& l : lines)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

Random::Random() : gen_(std::random_device{}()) {}

int Random::Range(int n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(gen_);
}

float Random::Range(float a, float b) {
  if (b < a) std::swap(a, b);
  // 24 random bits over [0, 2^24] inclusive, so both ends can occur.
  const uint32_t k = std::uniform_int_distribution<uint32_t>(0, 1u << 24)(gen_);
  return a + (b - a) * (static_cast<float>(k) / static_cast<float>(1u << 24));
}

std::string DirStorage::DataDir() {
  if (dir_.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg)
      dir_ = std::string(xdg) + "/gavel";
    else
      dir_ = std::string(home && *home ? home : ".") + "/.local/share/gavel";
  }
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  return dir_;
}

void LoggingAnalytics::Init() { LogLine("Analytics: initialised (offline build, nothing is sent)"); }

void LoggingSocial::Init(std::function<void()> onInitialized) {
  initialized_ = true;
  LogLine("Social: initialised (offline build, nothing is sent)");
  if (onInitialized) onInitialized();
}

void LoggingSocial::ActivateApp() { LogLine("Social: app activation event"); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (ignore) {
    ignore_[a] |= 1u << b;
    ignore_[b] |= 1u << a;
  } else {
    ignore_[a] &= ~(1u << b);
    ignore_[b] &= ~(1u << a);
  }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (ignore_[a] >> b) & 1u;
}

}  // namespace eng
