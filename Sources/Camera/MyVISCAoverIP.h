#pragma once
// Transport of a network camera. The command sender runs its exchanges over
// UDP; the base class's framing is all it needs.
#include "Camera/MyVISCA.h"

constexpr int VISCA_UDP_PORT = 52381;

class MyVISCAoverIP : public MyVISCA
{
};
