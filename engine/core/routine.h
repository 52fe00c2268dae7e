// engine/core/routine: timed routines as C++20 coroutines.
//
//   engine::Routine DelayComplete() {
//     co_await engine::Wait(3);   // three seconds of scaled game time
//     Loading->SetActive(true);
//   }
//   ... StartRoutine(DelayComplete());
//
// Guarantees
// - A routine runs synchronously inside StartRoutine up to its first co_await.
// - co_await Wait(s) resumes in the routine step of the first frame whose game time (the sum of
//   scaled frame times) has reached the time of the wait plus s. Wait(0) resumes in the same
//   frame's routine step when started before it, else in the next frame's. At time scale 0, or
//   while the world holds game time (World::BeginTimeHold), game time stands still, so every wait
//   holds.
// - A routine belongs to the object of the component that started it. It ends (its frame is
//   destroyed, locals run their destructors, nothing after the current co_await runs) when that
//   object stops being active in the hierarchy or is destroyed, even when that happens from inside
//   the routine itself.
// - A Routine that is never started is destroyed with its handle and never runs.
#pragma once

#include <coroutine>
#include <utility>

namespace engine {

class World;

class Routine {
 public:
  struct promise_type {
    double wakeTime = 0;  // game time at which a pending Wait is over
    World* world = nullptr;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle) handle.destroy();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle) handle.destroy();
  }

  // Gives up ownership of the coroutine frame to the scheduler.
  Handle Release() { return std::exchange(handle, {}); }

 private:
  explicit Routine(Handle h) : handle(h) {}
  Handle handle;
};

// co_await Wait(seconds): suspends the routine for that many seconds of scaled game time.
struct Wait {
  explicit Wait(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
