#pragma once
// N camera simulators started alike for one test and stopped together (by
// Stop or the destructor). Each has its own free port on 127.0.0.1 unless
// the configuration says otherwise.
//
//   CamsimFleet fleet;
//   ASSERT_TRUE(fleet.Start(3, CamsimConfig{}, &error)) << error;
//   int port = fleet[2].UdpPort();
#include <memory>
#include <string>
#include <vector>

#include "CamsimProcess.h"

namespace veldran::test {

class CamsimFleet {
 public:
  // All or nothing: when one does not come up, those started are stopped.
  bool Start(int count, const CamsimConfig& config, std::string* error);
  size_t Size() const { return m_cameras.size(); }
  CamsimProcess& operator[](size_t i) { return *m_cameras.at(i); }
  void Stop() { m_cameras.clear(); }

 private:
  std::vector<std::unique_ptr<CamsimProcess>> m_cameras;
};

}  // namespace veldran::test
