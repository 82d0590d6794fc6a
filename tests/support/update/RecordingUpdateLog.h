#pragma once
// The update log of a transfer, recorded line by line.
#include <vector>

#include "Update/UpdateLog.h"

class RecordingUpdateLog : public UpdateLog
{
public:
    void AppendLog(const wxString& text) override { lines.push_back(text.Clone()); }
    std::vector<wxString> lines;
};
