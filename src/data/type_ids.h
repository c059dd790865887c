// Element types: the rows and columns of the type chart and the type of every
// skill and doll. Type 0 is "no type" (a doll's empty second type).
#pragma once

#include <cstdint>

enum ElementType : uint8_t {
    TypeNone = 0,
    TypeVoid = 1,
    TypeFire = 2,
    TypeWater = 3,
    TypeNature = 4,
    TypeEarth = 5,
    TypeSteel = 6,
    TypeWind = 7,
    TypeElectric = 8,
    TypeLight = 9,
    TypeDark = 10,
    TypeNether = 11,
    TypePoison = 12,
    TypeFighting = 13,
    TypeIllusion = 14,
    TypeSound = 15,
    TypeDream = 16,
    TypeWarped = 17,
};
