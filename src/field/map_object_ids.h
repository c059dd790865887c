// Map object ids with one role on every map. By range: 1-255 event objects,
// 256-511 talk objects, 512-767 operators, 768-890 markers, the five below,
// 896-1023 warps.
#pragma once

#include <cstdint>

constexpr uint16_t kObjectTournamentOpponent = 891;
constexpr uint16_t kObjectFollower = 892;      // the lead party doll walking behind the player
constexpr uint16_t kObjectPartnerDoll = 893;
constexpr uint16_t kObjectRespawnMarker = 894;
constexpr uint16_t kObjectStartMarker = 895;
