#pragma once
// The colours of log lines (no window code).

struct LogRgb
{
    unsigned char r, g, b;
    bool operator==(const LogRgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

constexpr LogRgb kLogAlertRed{255, 69, 0};
constexpr LogRgb kLogTrafficCyan{0, 255, 255};
constexpr LogRgb kLogPlainWhite{255, 255, 255};
