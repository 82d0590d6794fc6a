#pragma once
// One motor of the simulated camera (pan, tilt, zoom or focus): a position
// within limits that moves at a constant rate while driven. Motion is
// integrated lazily from the monotonic clock whenever the position is asked
// for, so no timer has to tick while a drive runs.
#include <chrono>

namespace camsim {

class Axis {
 public:
  using Clock = std::chrono::steady_clock;

  Axis(int min, int max, int initial);

  int Position(Clock::time_point now);
  // units per second; the sign is the direction, 0 stops.
  void Drive(double rate, Clock::time_point now);
  void Stop(Clock::time_point now);
  // Jumps to pos (clamped to the limits) and stops.
  void MoveTo(int pos, Clock::time_point now);
  int Max() const { return m_max; }

 private:
  void Advance(Clock::time_point now);

  int m_min;
  int m_max;
  double m_pos;
  double m_rate = 0;
  Clock::time_point m_since{};
};

}  // namespace camsim
