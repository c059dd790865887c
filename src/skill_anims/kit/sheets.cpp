
/*
 * Gives storage to the image handles that sheets.h declares extern; all start at 0, with or
 * without an initialiser.
 */
#include <cmath>
#include <numbers>

int32_t PunpunImage;

int32_t NamiImage = 0;

int32_t HanadanImage[4];

int32_t ShinsokuairraidImage;

int32_t SparkJavelinImages[4];

int32_t ArcLightImage;

int32_t FieldProtectImage;

int32_t LostCrysisImage;

int32_t Spotlight2Images[4];

int32_t ShinkuuHadanken2Image;

int32_t MawaruGensouImage = 0;

int32_t NarakuNoHanaImage = 0;

int32_t HametsuEyeImages[3] = {};
