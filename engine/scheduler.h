// Named delayed calls. Calls due by the current time run in due-time order;
// calls due at the same moment run in scheduling order. A call scheduled while
// the scheduler is running is not run in the same pass (delay 0 runs next
// frame). A repeating call whose interval is shorter than a frame runs once
// per due time that has passed, in order, within the frame; so a 0.01 s repeat
// at 60 fps runs one or two times a frame and keeps its per-step meaning.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Component;
struct MethodEntry;

// Every method is safe from inside a running call; the queue is checked in
// debug builds after each Run (scheduling order kept, nothing due left over).
class Scheduler {
 public:
  // Due at now + delay (a negative delay is 0); an unknown name logs and
  // schedules nothing. From a running call it waits for the next Run.
  void Schedule(Component* target, const std::string& name, double now, float delay,
                float interval /* <= 0: once */);
  // Drop pending calls at once, also the rest of the current pass's.
  void Cancel(Component* target, const std::string& name);
  void CancelAll(Component* target);
  bool Pending(const Component* target, const std::string& name) const;
  // Runs what is due at `now`; `trace` (if set) is told of every call. A Run
  // from inside a call does nothing.
  void Run(double now);
  size_t size() const { return calls_.size(); }  // cancelled calls count until the next Run
  void (*trace)(void* user, double now, const Component* target, const char* name) = nullptr;
  void* traceUser = nullptr;

 private:
  struct Call {
    Component* target;
    const MethodEntry* method;
    double due;
    double interval;
    uint64_t seq;
    bool live;
  };
  std::vector<Call> calls_;
  uint64_t nextSeq_ = 0;
  bool running_ = false;
};

}  // namespace eng
