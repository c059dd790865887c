// Map object ids with one role on every map. By range: 1-255 event objects,
// 256-511 talk objects, 512-767 operators, 768-890 markers, the five below,
// 896-1023 warps.
#pragma once

#include <cstdint>

// The ranges' bounds.
constexpr uint16_t kFirstTalkObject = 256;
constexpr uint16_t kLastTalkObject = 511;
constexpr uint16_t kFirstOperatorObject = 512;
constexpr uint16_t kLastOperatorObject = 767;
constexpr uint16_t kFirstMarkerObject = 768;
constexpr uint16_t kFirstWarpObject = 896;
constexpr uint16_t kLastWarpObject = 1023;

constexpr uint16_t kObjectTournamentOpponent = 891;
constexpr uint16_t kObjectFollower = 892;      // the lead party doll walking behind the player
constexpr uint16_t kObjectPartnerDoll = 893;
constexpr uint16_t kObjectRespawnMarker = 894;
constexpr uint16_t kObjectStartMarker = 895;
