// Species ids that the code asks for by what the species is: the forms that
// abilities change their holder into, and the species that show them.
#pragma once

#include <cstdint>

constexpr uint16_t kSpeciesAppearanceForm0 = 131;  // kAbilityAppearanceForm's form 0
constexpr uint16_t kSpeciesHalfHPForm = 300;       // kAbilityHalfHPForm's form at half HP
constexpr uint16_t kSpeciesAppearanceForm1 = 301;  // kAbilityAppearanceForm's form 1
constexpr uint16_t kSpeciesAppearanceForm2 = 302;  // kAbilityAppearanceForm's form 2
constexpr uint16_t kSpeciesStatsForm = 303;        // kAbilityStatsForm's form
constexpr uint16_t kSpeciesSeriousForm = 304;      // the form shown once kAbilityCalmExpression gets serious

// The species whose pictures come with a form's: a battle loads the form's
// sheets with theirs.
constexpr uint16_t kSpeciesWithStatsForm = 10;         // kSpeciesStatsForm
constexpr uint16_t kSpeciesWithSeriousForm = 55;       // kSpeciesSeriousForm, which it shows when serious
constexpr uint16_t kSpeciesWithHalfHPForm = 62;        // kSpeciesHalfHPForm
constexpr uint16_t kSpeciesWithAppearanceForms = 511;  // the three appearance forms, as kSpeciesAppearanceForm0

// The species whose base stats (and, on the status screen, pictures) forms
// 1-4 borrow; form 0 is the doll's own species.
constexpr uint16_t kFormSpecies[5] = {0, kSpeciesStatsForm, kSpeciesHalfHPForm, kSpeciesAppearanceForm1,
                                      kSpeciesAppearanceForm2};
