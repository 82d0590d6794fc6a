#pragma once
// Every number and flag of a record by name, so a test can say which fields a
// decode may change and check that it changed no other.
#include <map>
#include <string>

#include "Camera/CameraInfo.h"

using RecordFields = std::map<std::string, long long>;

RecordFields FieldsOf(const CameraInfo& r);

// A record with a distinct value in every field, flags set.
CameraInfo PrefilledRecord();
