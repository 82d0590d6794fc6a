#pragma once
// The calling thread, and every process it starts, in a network namespace of
// its own while the object lives: its own loopback (up) and its own port
// 52381, so a copy of the program running on the machine keeps the root
// namespace's, and camera hosts made meanwhile (NetnsHosts) join this one.
// Root only; the destructor goes back to the namespace it was made in.
//
//   PrivateNetwork network;
//   ASSERT_TRUE(network.Ok()) << network.Error();
#include <string>

namespace veldran::test {

class PrivateNetwork {
 public:
  PrivateNetwork();
  ~PrivateNetwork();
  PrivateNetwork(const PrivateNetwork&) = delete;
  PrivateNetwork& operator=(const PrivateNetwork&) = delete;

  bool Ok() const { return m_error.empty(); }
  const std::string& Error() const { return m_error; }

 private:
  int m_previous = -1;
  std::string m_error;
};

}  // namespace veldran::test
