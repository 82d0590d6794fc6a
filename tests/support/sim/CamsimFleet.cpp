/*
 * Starts the simulators one after another; at the first failure it destroys those already up,
 * which stops them.
 */
#include "CamsimFleet.h"

namespace veldran::test {

bool CamsimFleet::Start(int count, const CamsimConfig& config, std::string* error) {
  for (int i = 0; i < count; ++i) {
    auto p = CamsimProcess::Start(config, error);
    if (!p) {
      m_cameras.clear();
      return false;
    }
    m_cameras.push_back(std::move(p));
  }
  return true;
}

}  // namespace veldran::test
