#pragma once
// Transport type of a camera: every test asks for CAMERA_TYPE_IP or not.
constexpr int CAMERA_TYPE_SERIAL = 101; // VISCA on a serial line
constexpr int CAMERA_TYPE_IP = 102;     // network camera, VISCA over IP
