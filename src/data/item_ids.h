// Item ids that the code asks for by what the item is. Items known only by
// their number (most held items of the battle rules) stay numbers where they
// are used.
#pragma once

#include <cstdint>

constexpr uint16_t kFirstRepelItem = 10;  // 10-12: the repel items, 100, 200 and 300 steps
constexpr uint16_t kLastRepelItem = 12;
constexpr uint16_t kCalmItem = 304;  // the held item of weather 1 (Calm); 305-308 follow for weathers 2-5
constexpr uint16_t kFirstTransformingItem = 341;  // 341-345: held items that change their holder's types
constexpr uint16_t kLastTransformingItem = 345;
constexpr uint16_t kFirstSkillCard = 385;  // card c is item 385 + c and teaches that item's skill
constexpr uint16_t kLastSkillCard = 512;
constexpr uint16_t kFirstExclusiveCardItem = 498;  // 498-512: a doll knows one skill of this group
constexpr uint16_t kFirstSealingItem = 531;  // 531-534: the four sealing items
constexpr uint16_t kLastSealingItem = 534;
constexpr uint16_t kMoveFormItem = 581;
constexpr uint16_t kBoatItem = 584;

inline bool IsRepelItem(uint16_t item) { return item >= kFirstRepelItem && item <= kLastRepelItem; }
inline bool IsSealingItem(uint16_t item) { return item >= kFirstSealingItem && item <= kLastSealingItem; }
inline bool IsTransformingItem(uint16_t item) {
    return item >= kFirstTransformingItem && item <= kLastTransformingItem;
}
