/*
 * Position is integrated on demand: Position, Drive and Stop first settle the time since the last
 * call at the old rate, so a new rate does not reach back. MoveTo skips that, since it overwrites
 * position, rate and timestamp together.
 */
#include "Axis.h"

#include <algorithm>
#include <cmath>

namespace camsim {

Axis::Axis(int min, int max, int initial) : m_min(min), m_max(max), m_pos(std::clamp(initial, min, max)) {}

void Axis::Advance(Clock::time_point now) {
  if (m_rate != 0 && now > m_since) {
    double seconds = std::chrono::duration<double>(now - m_since).count();
    // From 50 at rate -200, half a second gives -50, clamped to a minimum of 0.
    m_pos = std::clamp(m_pos + m_rate * seconds, double(m_min), double(m_max));
    // A motor that reached its end stop is no longer driven.
    if (m_pos == m_min || m_pos == m_max) m_rate = 0;
  }
  m_since = now;
}

int Axis::Position(Clock::time_point now) {
  Advance(now);
  return static_cast<int>(std::lround(m_pos));
}

void Axis::Drive(double rate, Clock::time_point now) {
  Advance(now);
  m_rate = rate;
}

void Axis::Stop(Clock::time_point now) {
  Advance(now);
  m_rate = 0;
}

void Axis::MoveTo(int pos, Clock::time_point now) {
  m_pos = std::clamp(pos, m_min, m_max);
  m_rate = 0;
  m_since = now;
}

}  // namespace camsim
