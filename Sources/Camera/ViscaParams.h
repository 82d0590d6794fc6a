#pragma once
// The parameter slots of one VISCA command, P1 to P18: index 0 holds P1. The
// command table's rule for an id copies the slots it names into the id's
// template and ignores the rest, so a command fills only its own slots and
// leaves the others 0 ({} is every slot 0). A signed P1 (a speed with its
// direction) travels as its byte.
#include <array>
#include <cstdint>

constexpr int VISCA_PARAMETER_COUNT = 18;

using ViscaParams = std::array<std::uint8_t, VISCA_PARAMETER_COUNT>;
